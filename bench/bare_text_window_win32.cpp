// SPDX-License-Identifier: MIT
// The least a Win32 program can do with a long text, the baseline of
// orvalis.exe's box in bench/windows.sh: one window that holds its text in a
// string and answers the box's messages over it, with no edit control.
//   bare_text_window          one string, its memory kept from pass to pass
//   bare_text_window fresh    each pass over the text writes a new string,
//                             as orvalis.exe's box did before it kept one
//                             buffer: every new 20 MB is 5 000 pages mapped
// Keys do nothing but Home, End and Ctrl+A, which pass over the text when
// each pass writes a new string; WM_GETTEXT, WM_COPY, WM_CUT and WM_PASTE
// pass over the whole text, the clipboard's work included (orvalis.exe's own
// clipboard functions, so that the two differ only in how they hold the text).
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "win32/clipboard.h"

namespace {

constexpr wchar_t kClassName[] = L"OrvalisBareTextWindow";

class BareText {
 public:
  explicit BareText(bool freshEachPass) : freshEachPass_(freshEachPass) {}

  LRESULT Handle(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
      case WM_SETTEXT:
        text_.assign(l != 0 ? reinterpret_cast<const wchar_t*>(l) : L"");
        return TRUE;
      case WM_GETTEXTLENGTH: return static_cast<LRESULT>(text_.size());
      case WM_GETTEXT: {
        if (w == 0) return 0;
        const std::wstring_view text = Passed();
        const std::size_t count = std::min<std::size_t>(text.size(), w - 1);
        *std::copy_n(text.data(), count, reinterpret_cast<wchar_t*>(l)) = L'\0';
        return static_cast<LRESULT>(count);
      }
      case WM_COPY: Copy(window); return 0;
      case WM_CUT:
        Copy(window);
        text_.clear();
        return 0;
      case WM_PASTE: Paste(window); return 0;
      case WM_KEYDOWN:
        // Home and End moved the old box's window: a pass of their own.
        if (w == VK_HOME || w == VK_END) Passed();
        return 0;
      case WM_CHAR:
        if (w == 1) Passed();  // Ctrl+A
        return 0;
      case WM_DESTROY: PostQuitMessage(0); return 0;
      default: return DefWindowProcW(window, message, w, l);
    }
  }

 private:
  // The text, or a new copy of it.
  std::wstring_view Passed() {
    if (!freshEachPass_) return text_;
    text_ = std::wstring(text_);
    return text_;
  }

  void Copy(HWND window) { orvalis::win32::SetClipboardText(window, Passed()); }

  void Paste(HWND window) {
    orvalis::win32::UseClipboardText(window, [this](std::wstring_view clipboard) {
      if (freshEachPass_) {
        text_ = std::wstring(clipboard);
      } else {
        text_.assign(clipboard);
      }
    });
  }

  std::wstring text_;
  bool freshEachPass_;
};

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(
        window, GWLP_USERDATA,
        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
  }
  auto* bare = reinterpret_cast<BareText*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return bare != nullptr ? bare->Handle(window, message, w, l)
                         : DefWindowProcW(window, message, w, l);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int show) {
  BareText bare(std::wstring_view(commandLine) == L"fresh");
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kClassName;
  RegisterClassW(&windowClass);
  HWND window = CreateWindowW(kClassName, L"Bare text window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 400, 100, nullptr, nullptr, instance, &bare);
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
