// SPDX-License-Identifier: MIT
#include "win32/main_window.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>
#include <vector>

#include "core/conversions.h"
#include "core/unicode.h"
#include "design/formula_picture.h"
#include "design/layout_scaling.h"
#include "platform/regional_settings.h"
#include "win32/dots_per_inch.h"
#include "win32/error_box.h"
#include "win32/subclass.h"

namespace orvalis::win32 {

namespace {

using design::ControlKind;

std::wstring Wide(std::string_view utf8) { return WideFromUtf8(utf8); }

HFONT FontOfHeight(const std::wstring& face, int pixels) {
  // A negative height asks for the character (em) height.
  return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, face.c_str());
}

// The design's face where the system has it; where the system would put
// another in its place, the design's stand-in if it has that.
std::wstring FontFace() {
  for (const std::string_view face : {design::kFontFace, design::kFallbackFontFace}) {
    const std::wstring wanted = Wide(face);
    const Font font(FontOfHeight(wanted, design::kWindowFontPixels));
    const ScreenContext screen(font.get());
    wchar_t given[LF_FACESIZE] = {};
    GetTextFaceW(screen.get(), LF_FACESIZE, given);
    if (_wcsicmp(given, wanted.c_str()) == 0) return wanted;
  }
  return Wide(design::kFontFace);
}

// The size `text` takes in `font`: its width, and the height of a line.
SIZE TextSize(HFONT font, const std::wstring& text) {
  const ScreenContext screen(font);
  SIZE size{};
  GetTextExtentPoint32W(screen.get(), text.c_str(), static_cast<int>(text.size()), &size);
  return size;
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

// Each button's binding with its controls as indexes into the design's
// table, found once, when the program is compiled.
struct BoundControls {
  const design::Binding& binding;
  std::size_t button, first, second, target;
};

constexpr BoundControls Bound(const design::Binding& binding) {
  return {binding, design::IndexOfControl(binding.button),
          design::IndexOfControl(binding.firstSource), design::IndexOfControl(binding.secondSource),
          design::IndexOfControl(binding.target)};
}

constexpr std::array<BoundControls, design::kBindings.size()> kBound = {
    Bound(design::kBindings[0]), Bound(design::kBindings[1]), Bound(design::kBindings[2])};

}  // namespace

// A push button shows the default frame only while it has the focus, takes
// Enter as a click, and moves the focus along the tab order with the arrow
// keys.
class TForm1::PushButton {
 public:
  explicit PushButton(HWND button) : subclass_(button, this) {}

 private:
  LRESULT Handle(UINT message, WPARAM w, LPARAM l) {
    HWND button = subclass_.control();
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
    return subclass_.Default(message, w, l);
  }

  Subclass<PushButton, &PushButton::Handle> subclass_;
};

int ControlId(std::string_view name) {
  const std::size_t k = design::IndexOfControl(name);
  return k < design::kControls.size() ? kFirstControlId + static_cast<int>(k) : 0;
}

TForm1::TForm1(HINSTANCE instance, HWND owner) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = OwnedWindowProcedure<TForm1, &TForm1::window_, &TForm1::Handle>;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  // No icon of its own: the title bar shows the application's.
  windowClass.hIcon = LoadIconW(instance, L"MAINICON");
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);

  // A resizable frame, the system menu, minimise and close; no maximise.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME |
                      WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN;
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, Wide(design::kCaption).c_str(), style,
                            design::kPosition.x, design::kPosition.y, design::kOuterSize.width,
                            design::kOuterSize.height, owner, nullptr, instance, this);
  fontFace_ = FontFace();
  CreateControls(instance);
  // At the resolution of the monitor the window opens on.
  Lay(DotsPerInchOf(window_));
}

TForm1::~TForm1() {
  // The controls go first, then the fonts and the picture they show.
  if (window_ != nullptr && IsWindow(window_)) DestroyWindow(window_);
}

HWND TForm1::Control(std::string_view name) const {
  const std::size_t k = design::IndexOfControl(name);
  return k < controls_.size() ? controls_[k] : nullptr;
}

void TForm1::CreateControls(HINSTANCE instance) {
  for (const std::size_t k : design::CreationOrder()) {
    const design::Control* control = &design::kControls[k];
    const wchar_t* windowClass = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD extendedStyle = 0;
    switch (control->kind) {
      case ControlKind::kLabel: style |= SS_LEFT | SS_NOPREFIX; break;
      case ControlKind::kEdit:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
        extendedStyle = WS_EX_CLIENTEDGE;
        break;
      case ControlKind::kButton:
        windowClass = L"BUTTON";
        style |= WS_TABSTOP | BS_PUSHBUTTON;
        break;
      case ControlKind::kPicture: style |= SS_BITMAP; break;
    }
    const HMENU id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId(control->name)));
    // The picture's text is its name for screen readers, set once it shows
    // the picture.
    const std::wstring text =
        control->kind == ControlKind::kPicture ? std::wstring() : Wide(control->text);
    HWND child = CreateWindowExW(extendedStyle, windowClass, text.c_str(), style, 0, 0, 0, 0,
                                 window_, id, instance, nullptr);
    controls_[k] = child;
    switch (control->kind) {
      case ControlKind::kEdit:
        // Any text of any length, and a megabyte answers as quickly as a word.
        SendMessageW(child, EM_SETLIMITTEXT, 0, 0);
        boxes_.push_back(std::make_unique<LongTextBox>(child));
        break;
      case ControlKind::kButton: buttons_.push_back(std::make_unique<PushButton>(child)); break;
      case ControlKind::kPicture:
        // At its natural size in the top-left corner of its box, unscaled.
        formula_ = Bitmap(BitmapOf(FormulaPicture()));
        SendMessageW(child, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(formula_.get()));
        SetWindowTextW(child, Wide(control->text).c_str());
        break;
      case ControlKind::kLabel: break;
    }
  }
}

void TForm1::Lay(int dotsPerInch) {
  // The new fonts are made before the old ones go, which the controls show
  // until they are given the new.
  Font windowFont(FontOfHeight(fontFace_, design::WindowFontPixels(dotsPerInch)));
  const int textHeight = TextSize(windowFont.get(), L"0").cy;
  std::vector<std::pair<int, Font>> labelFonts;
  const auto fontOf = [&](const design::Control& control) -> HFONT {
    if (control.fontPixels == 0) return windowFont.get();
    for (const auto& [designPixels, font] : labelFonts) {
      if (designPixels == control.fontPixels) return font.get();
    }
    labelFonts.emplace_back(control.fontPixels,
                            Font(FontOfHeight(fontFace_, design::ScaledLabelFontPixels(
                                                             control.fontPixels, textHeight))));
    return labelFonts.back().second.get();
  };

  covered_ = {};
  laid_.clear();
  for (std::size_t k = 0; k < design::kControls.size(); ++k) {
    const design::Control& control = design::kControls[k];
    HWND child = controls_[k];
    const HFONT font = fontOf(control);
    const design::Box box = design::ScaledBox(control.box, textHeight);
    SIZE size{box.width, box.height};
    switch (control.kind) {
      case ControlKind::kLabel:
        // A label fits its box to its text and keeps its top-left corner.
        size = TextSize(font, Wide(control.text));
        break;
      case ControlKind::kEdit: size.cy = TextSize(font, L"0").cy + design::kEditExtraHeight; break;
      case ControlKind::kButton:
        size.cx = design::ButtonWidth(box.width, TextSize(font, Wide(control.text)).cx);
        break;
      case ControlKind::kPicture: break;
    }
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SetWindowPos(child, nullptr, 0, 0, size.cx, size.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    laid_.push_back({box.left, box.top, box.left + size.cx, box.top + size.cy});
    covered_.cx = std::max(covered_.cx, laid_.back().right);
    covered_.cy = std::max(covered_.cy, laid_.back().bottom);
  }
  windowFont_ = std::move(windowFont);
  labelFonts_ = std::move(labelFonts);
  scrolled_ = {};
  PlaceControls();
  UpdateScrollBars();
}

void TForm1::PlaceControls() {
  HDWP moves = BeginDeferWindowPos(static_cast<int>(laid_.size()));
  for (std::size_t k = 0; k < laid_.size() && moves != nullptr; ++k) {
    moves = DeferWindowPos(moves, controls_[k], nullptr, laid_[k].left - scrolled_.x,
                           laid_[k].top - scrolled_.y, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (moves != nullptr) EndDeferWindowPos(moves);
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm1::UpdateScrollBars() {
  // The client area as it is without scroll bars; a bar shows where the
  // controls reach beyond it, and one bar can make the other needed.
  RECT client{};
  GetClientRect(window_, &client);
  const LONG style = GetWindowLongW(window_, GWL_STYLE);
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  int width = client.right + ((style & WS_VSCROLL) != 0 ? barWidth : 0);
  int height = client.bottom + ((style & WS_HSCROLL) != 0 ? barHeight : 0);
  bool across = false;
  bool down = false;
  for (int round = 0; round < 2; ++round) {
    if (!across && covered_.cx > width) {
      across = true;
      height -= barHeight;
    }
    if (!down && covered_.cy > height) {
      down = true;
      width -= barWidth;
    }
  }
  // Never scrolled past the end: a larger window shows the content from
  // wherever it fits.
  const POINT previous = scrolled_;
  scrolled_.x = std::clamp(scrolled_.x, 0L, std::max(0L, covered_.cx - width));
  scrolled_.y = std::clamp(scrolled_.y, 0L, std::max(0L, covered_.cy - height));
  for (const auto& [bar, extent, page, offset] :
       {std::tuple{SB_HORZ, covered_.cx, width, scrolled_.x},
        std::tuple{SB_VERT, covered_.cy, height, scrolled_.y}}) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = static_cast<int>(extent) - 1;
    info.nPage = static_cast<UINT>(std::max(0, page));
    info.nPos = static_cast<int>(offset);
    // A page as large as the range hides the bar.
    SetScrollInfo(window_, bar, &info, TRUE);
  }
  if (previous.x != scrolled_.x || previous.y != scrolled_.y) PlaceControls();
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
  offset = position;
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(window_, bar, &info, TRUE);
  PlaceControls();
}

void TForm1::Click(std::size_t k) {
  const BoundControls& bound = kBound[k];
  const std::string first = Utf8FromWide(TextOf(controls_[bound.first]));
  const std::string second = Utf8FromWide(TextOf(controls_[bound.second]));
  const ConversionOutcome outcome = Convert(bound.binding.quantity, first, second, DecimalMark());
  if (outcome.error) {
    ReportError(GetWindow(window_, GW_OWNER), outcome.error->message);
    return;
  }
  // A result equal to the box's text leaves the box, caret and selection
  // as they are.
  HWND target = controls_[bound.target];
  const std::wstring result = Wide(outcome.text);
  if (TextOf(target) != result) SetWindowTextW(target, result.c_str());
}

LRESULT TForm1::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(w) == BN_CLICKED) {
        for (std::size_t k = 0; k < kBound.size(); ++k) {
          if (reinterpret_cast<HWND>(l) == controls_[kBound[k].button]) Click(k);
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
    case WM_DPICHANGED: {
      // Moved to a monitor of another resolution: fonts and layout for it,
      // at the place and size Windows suggests.
      Lay(HIWORD(w));
      const RECT& suggested = *reinterpret_cast<const RECT*>(l);
      SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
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
      if (LOWORD(w) == WA_INACTIVE) {
        focusBeforeDeactivation_ = GetFocus();
        break;
      }
      // The focus comes back to the control that had it; the first time, it
      // goes to the first control in tab order, its text selected so that
      // typing replaces it.
      if (focusBeforeDeactivation_ == nullptr || !IsChild(window_, focusBeforeDeactivation_)) {
        HWND first = GetNextDlgTabItem(window_, nullptr, FALSE);
        SetFocus(first);
        SendMessageW(first, EM_SETSEL, 0, -1);
      } else {
        SetFocus(focusBeforeDeactivation_);
      }
      return 0;
    case WM_CLOSE: DestroyWindow(window_); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
  }
  return DefWindowProcW(window_, message, w, l);
}

}  // namespace orvalis::win32
