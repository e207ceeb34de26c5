// SPDX-License-Identifier: MIT
#include "win32/main_window.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "core/conversions.h"
#include "core/errors.h"
#include "design/formula_picture.h"
#include "platform/regional_settings.h"
#include "platform/wide_text.h"

namespace orvalis::win32 {

namespace {

using design::ControlKind;

std::wstring Wide(std::string_view utf8) { return WideFromUtf8(utf8); }

int ScreenDotsPerInch() {
  HDC screen = GetDC(nullptr);
  const int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dotsPerInch;
}

HFONT FontOfHeight(int pixels) {
  // A negative height asks for the character (em) height.
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, Wide(design::kFontFace).c_str());
}

// The size `text` takes in `font`: its width, and the height of a line.
SIZE TextSize(HFONT font, const std::wstring& text) {
  HDC screen = GetDC(nullptr);
  const HGDIOBJ previous = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(screen, previous);
  ReleaseDC(nullptr, screen);
  return size;
}

// A control's box scaled by textHeight / 13, each edge rounded to the
// nearest pixel; unchanged when the window font's text is 13 pixels high.
RECT ScaledBox(const design::Box& box, int textHeight) {
  const auto scale = [textHeight](int value) {
    return MulDiv(value, textHeight, design::kDesignTextHeight);
  };
  return {scale(box.left), scale(box.top), scale(box.left + box.width),
          scale(box.top + box.height)};
}

// A label font designed `pixels` high: its points scaled by textHeight / 13
// and rounded to whole points, in pixels of this screen.
int ScaledLabelFontPixels(int pixels, int textHeight, int dotsPerInch) {
  if (textHeight == design::kDesignTextHeight) return pixels;
  const double points = pixels * 72.0 / 96.0 * textHeight / design::kDesignTextHeight;
  return MulDiv(static_cast<int>(std::lround(points)), dotsPerInch, 72);
}

// The formula picture as a bitmap the screen can show.
HBITMAP BitmapOf(const Picture& picture) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    std::copy(picture.pixels.begin(), picture.pixels.end(), static_cast<std::uint32_t*>(bits));
  }
  return bitmap;
}

std::wstring TextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Where a subclassed button keeps the procedure of its class.
constexpr const wchar_t* kOriginalProcedure = L"OrvalisButtonProcedure";

// A push button shows the default frame only while it has the focus, takes
// Enter as a click, and moves the focus along the tab order with the arrow
// keys.
LRESULT CALLBACK ButtonProcedure(HWND button, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_GETDLGCODE: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_WANTARROWS;
    case WM_SETFOCUS: SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE); break;
    case WM_KILLFOCUS: SendMessageW(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE); break;
    case WM_KEYDOWN:
      if (w == VK_RIGHT || w == VK_DOWN || w == VK_LEFT || w == VK_UP) {
        const BOOL previous = w == VK_LEFT || w == VK_UP;
        SetFocus(GetNextDlgTabItem(GetParent(button), button, previous));
        return 0;
      }
      break;
    default: break;
  }
  const auto original = reinterpret_cast<WNDPROC>(GetPropW(button, kOriginalProcedure));
  return CallWindowProcW(original, button, message, w, l);
}

}  // namespace

int ControlId(std::string_view name) {
  for (std::size_t k = 0; k < design::kControls.size(); ++k) {
    if (design::kControls[k].name == name) return kFirstControlId + static_cast<int>(k);
  }
  return 0;
}

TForm1::TForm1(HINSTANCE instance, HWND owner) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  // No icon of its own: the title bar shows the application's.
  windowClass.hIcon = LoadIconW(instance, L"MAINICON");
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);

  taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
  // A resizable frame, the system menu, minimise and close; no maximise.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME |
                      WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN;
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, Wide(design::kCaption).c_str(), style,
                            design::kPosition.x, design::kPosition.y, design::kOuterSize.width,
                            design::kOuterSize.height, owner, nullptr, instance, this);
  CreateControls(instance);
  UpdateScrollBars();
}

TForm1::~TForm1() {
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
  for (HFONT font : {windowFont_, labelFonts_[0], labelFonts_[1]}) {
    if (font != nullptr) DeleteObject(font);
  }
  if (formula_ != nullptr) DeleteObject(formula_);
}

HWND TForm1::Control(std::string_view name) const { return GetDlgItem(window_, ControlId(name)); }

void TForm1::CreateControls(HINSTANCE instance) {
  const int dotsPerInch = ScreenDotsPerInch();
  windowFont_ = FontOfHeight(MulDiv(design::kWindowFontPixels, dotsPerInch, 96));
  const int textHeight = TextSize(windowFont_, L"0").cy;

  // Controls that take the focus first, in tab order: the order of creation
  // is the order of Tab. The others after them.
  std::vector<std::size_t> order(design::kControls.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [](std::size_t a, std::size_t b) {
    const auto rank = [](std::size_t k) { return design::kControls[k].tabOrder.value_or(1000); };
    return rank(a) < rank(b);
  });

  for (std::size_t k : order) {
    const design::Control& control = design::kControls[k];
    const RECT box = ScaledBox(control.box, textHeight);
    HFONT font = windowFont_;
    if (control.fontPixels != 0) {
      HFONT& own = labelFonts_[control.fontPixels == 18 ? 0 : 1];
      if (own == nullptr)
        own = FontOfHeight(ScaledLabelFontPixels(control.fontPixels, textHeight, dotsPerInch));
      font = own;
    }
    const std::wstring text = Wide(control.text);
    const HMENU id =
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + static_cast<int>(k)));
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    const wchar_t* windowClass = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD extendedStyle = 0;
    std::wstring shownText = text;
    switch (control.kind) {
      case ControlKind::kLabel: {
        // A label fits its box to its text and keeps its top-left corner.
        const SIZE size = TextSize(font, text);
        width = size.cx;
        height = size.cy;
        style |= SS_LEFT | SS_NOPREFIX;
        break;
      }
      case ControlKind::kEdit:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
        extendedStyle = WS_EX_CLIENTEDGE;
        height = TextSize(font, L"0").cy + design::kEditExtraHeight;
        break;
      case ControlKind::kButton:
        windowClass = L"BUTTON";
        style |= WS_TABSTOP | BS_PUSHBUTTON;
        break;
      case ControlKind::kPicture:
        style |= SS_BITMAP;
        shownText.clear();
        break;
    }
    HWND child = CreateWindowExW(extendedStyle, windowClass, shownText.c_str(), style, box.left,
                                 box.top, width, height, window_, id, instance, nullptr);
    RECT placed{};
    GetWindowRect(child, &placed);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&placed), 2);
    covered_.cx = std::max(covered_.cx, placed.right);
    covered_.cy = std::max(covered_.cy, placed.bottom);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    switch (control.kind) {
      case ControlKind::kEdit:
        // Any text of any length.
        SendMessageW(child, EM_SETLIMITTEXT, 0, 0);
        break;
      case ControlKind::kButton:
        SetPropW(child, kOriginalProcedure,
                 reinterpret_cast<HANDLE>(SetWindowLongPtrW(
                     child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProcedure))));
        break;
      case ControlKind::kPicture:
        // At its natural size in the top-left corner of its box.
        formula_ = BitmapOf(FormulaPicture());
        SendMessageW(child, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(formula_));
        SetWindowTextW(child, text.c_str());  // the picture's name for screen readers
        break;
      case ControlKind::kLabel: break;
    }
  }
}

void TForm1::UpdateScrollBars() {
  RECT client{};
  GetClientRect(window_, &client);
  for (const auto& [bar, extent, page, offset] :
       {std::tuple{SB_HORZ, covered_.cx, client.right, &scrolled_.x},
        std::tuple{SB_VERT, covered_.cy, client.bottom, &scrolled_.y}}) {
    // Never scrolled past the end: a larger window shows the content from
    // wherever it fits.
    const int wanted =
        std::max(0, std::min(static_cast<int>(*offset), static_cast<int>(extent - page)));
    if (wanted != *offset) {
      const int delta = static_cast<int>(*offset) - wanted;
      ScrollWindowEx(window_, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr,
                     nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
      *offset = wanted;
    }
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = static_cast<int>(extent) - 1;
    info.nPage = static_cast<UINT>(std::max(0L, page));
    info.nPos = static_cast<int>(*offset);
    // A page as large as the range hides the bar.
    SetScrollInfo(window_, bar, &info, TRUE);
  }
}

void TForm1::Scroll(int bar, WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(window_, bar, &info);
  constexpr int kLine = 8;
  int position = info.nPos;
  switch (request) {
    case SB_LINEUP: position -= kLine; break;
    case SB_LINEDOWN: position += kLine; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: position = info.nTrackPos; break;
    case SB_TOP: position = info.nMin; break;
    case SB_BOTTOM: position = info.nMax; break;
    default: return;
  }
  const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
  position = std::clamp(position, 0, last);
  LONG& offset = bar == SB_HORZ ? scrolled_.x : scrolled_.y;
  if (position == offset) return;
  const int delta = static_cast<int>(offset) - position;
  ScrollWindowEx(window_, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr, nullptr,
                 nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  offset = position;
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(window_, bar, &info, TRUE);
}

void TForm1::Click(const design::Binding& binding) {
  const std::string first = Utf8FromWide(TextOf(Control(binding.firstSource)));
  const std::string second = Utf8FromWide(TextOf(Control(binding.secondSource)));
  const ConversionOutcome outcome = Convert(binding.quantity, first, second, DecimalMark());
  if (outcome.error) {
    ReportError(window_, outcome.error->message);
    return;
  }
  // A result equal to the box's text leaves the box, caret and selection
  // as they are.
  HWND target = Control(binding.target);
  const std::wstring result = Wide(outcome.text);
  if (TextOf(target) != result) SetWindowTextW(target, result.c_str());
}

LRESULT CALLBACK TForm1::WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return form != nullptr ? form->Handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT TForm1::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(w) == BN_CLICKED) {
        for (const design::Binding& binding : design::kBindings) {
          if (LOWORD(w) == ControlId(binding.button)) Click(binding);
        }
      }
      // Enter in a box (IDOK) and Escape (IDCANCEL): no button is the
      // default or the cancel button.
      return 0;
    case WM_SIZE: UpdateScrollBars(); break;
    case WM_HSCROLL:
    case WM_VSCROLL: Scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(w)); return 0;
    case WM_GETMINMAXINFO:
      // Fixed pixels of outer size, whatever the screen's resolution; the
      // rest as the system proposes.
      reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = {design::kMinimumOuterSize.width,
                                                          design::kMinimumOuterSize.height};
      return 0;
    case WM_SETTINGCHANGE:  // also WM_WININICHANGE
      RefreshDecimalMark();
      break;
    case WM_HELP:
      // F1: no control has a help topic.
      return TRUE;
    case WM_SYSCOMMAND:
      // Minimised, the application goes to the taskbar as a whole.
      if ((w & 0xFFF0) == SC_MINIMIZE && GetWindow(window_, GW_OWNER) != nullptr) {
        ShowWindow(GetWindow(window_, GW_OWNER), SW_MINIMIZE);
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // The focus comes back to the control that had it.
      if (LOWORD(w) == WA_INACTIVE) {
        focusBeforeDeactivation_ = GetFocus();
      } else if (focusBeforeDeactivation_ != nullptr &&
                 IsChild(window_, focusBeforeDeactivation_)) {
        SetFocus(focusBeforeDeactivation_);
        return 0;
      }
      break;
    case WM_CLOSE: DestroyWindow(window_); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default:
      if (message == taskbarCreated_ && taskbarCreated_ != 0) RefreshDecimalMark();
      break;
  }
  return DefWindowProcW(window_, message, w, l);
}

void ReportError(HWND owner, const std::string& message) {
  HWND focused = GetFocus();
  MessageBoxW(owner, Wide(WithClosingPeriod(message)).c_str(), Wide(design::kTitle).c_str(),
              MB_OK | MB_ICONERROR | MB_APPLMODAL);
  if (focused != nullptr && IsWindow(focused)) SetFocus(focused);
}

}  // namespace orvalis::win32
