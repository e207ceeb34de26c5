// SPDX-License-Identifier: MIT
#include "win32/error_box.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/unicode.h"
#include "design/message_shortening.h"
#include "design/window_design.h"
#include "win32/clipboard.h"
#include "win32/dots_per_inch.h"
#include "win32/gdi_objects.h"
#include "win32/subclass.h"

namespace orvalis::win32 {

namespace {

// Turns an error message into a modal box and puts the thread's windows back as they were once it
// closes. ReportError notes the active window and the focus, then two scope guards disable the
// windows and move the owner. The text then goes to a plain MessageBoxW or, if the design would
// shorten it, to LongMessageBox. That class runs its own dialog: WM_INITDIALOG builds and measures
// the controls, and the details button fills the list on first use and resizes the box. The long
// box only views the text, so ReportError keeps the string alive until the dialog has returned.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' texts are UTF-16");

// Views the same units under the other type without a copy, so the result is valid only as long as
// `text`'s storage.
std::u16string_view Utf16(std::wstring_view text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

// The visible and enabled top-level windows of this thread, disabled for the
// time of a modal box and enabled again after it, exactly those.
class DisabledWindows {
 public:
  DisabledWindows() {
    // The lambda captures nothing, as a Windows callback must, so the vector travels through the
    // LPARAM.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM windows) -> BOOL {
          if (IsWindowVisible(window) && IsWindowEnabled(window)) {
            reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
          }
          // TRUE goes on to the next window; FALSE would end the enumeration.
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows_));
    // The list is complete before the box exists, so the box is not among the windows disabled.
    for (HWND window : windows_) EnableWindow(window, FALSE);
  }
  DisabledWindows(const DisabledWindows&) = delete;
  DisabledWindows& operator=(const DisabledWindows&) = delete;
  ~DisabledWindows() {
    for (HWND window : windows_) {
      // A window may have been destroyed while the box ran its message loop.
      if (IsWindow(window)) EnableWindow(window, TRUE);
    }
  }

 private:
  std::vector<HWND> windows_;
};

// A box centres on its owner, and the application's window stands at the
// centre of the primary screen: where the active window lies on another
// monitor, the application's window moves to that monitor's centre for the
// time of the box.
class OwnerOnMonitor {
 public:
  OwnerOnMonitor(HWND owner, HMONITOR monitor) : owner_(owner) {
    // With no owner, or one already on that monitor, moved_ stays false and the destructor moves
    // nothing.
    if (owner_ == nullptr || MonitorFromWindow(owner_, MONITOR_DEFAULTTONEAREST) == monitor) return;
    GetWindowRect(owner_, &placed_);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(monitor, &info);
    // The owner's top-left corner goes to the centre of the work area: one spanning 1920 to 3840
    // across and 0 to 1040 down gives (2880, 520). SWP_NOSIZE makes the two zeros after it
    // ignored.
    SetWindowPos(owner_, nullptr, (info.rcWork.left + info.rcWork.right) / 2,
                 (info.rcWork.top + info.rcWork.bottom) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    moved_ = true;
  }
  OwnerOnMonitor(const OwnerOnMonitor&) = delete;
  OwnerOnMonitor& operator=(const OwnerOnMonitor&) = delete;
  ~OwnerOnMonitor() {
    if (moved_ && IsWindow(owner_)) {
      SetWindowPos(owner_, nullptr, placed_.left, placed_.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

 private:
  HWND owner_;
  RECT placed_{};
  bool moved_ = false;
};

// The box for a message too long to show whole: the error icon, the
// message's beginning and end, OK, and "Podrobnosti", which opens the whole
// message below in rows. The rows are a list that draws only those in
// sight, so a message of megabytes opens at once; the list answers
// WM_GETTEXT with the whole message, and Ctrl+C copies it.
class LongMessageBox {
 public:
  // `whole` is kept as a view and must outlive the box; the shortened text is a new string and is
  // owned here.
  LongMessageBox(std::wstring_view whole, HMONITOR monitor)
      : whole_(whole),
        shown_([&] {
          const std::u16string shown = design::ShownMessage(Utf16(whole));
          return std::wstring(shown.begin(), shown.end());
        }()),
        monitor_(monitor) {}

  // Runs the dialog's own message loop and returns only after EndDialog.
  void Show(HWND owner) {
    // A dialog with no controls of its own: they are made once it exists.
    struct {
      DLGTEMPLATE dialog;
      // Three zero words must follow the template: no menu, the standard dialog class and an empty
      // title. Without DS_SETFONT in the style, no font data is expected after them.
      WORD menu, windowClass, title;
    } empty{};
    empty.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &empty.dialog, owner, Procedure,
                            reinterpret_cast<LPARAM>(this));
  }

 private:
  static constexpr int kDetailsButtonId = 100;
  static constexpr int kDetailsId = 101;
  static constexpr int kRowsInSight = 12;

  static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    // The LPARAM of WM_INITDIALOG is the `this` that Show passed. Messages that arrive before it
    // find a null pointer below and get the default handling.
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, l);
    auto* box = reinterpret_cast<LongMessageBox*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (box == nullptr) return FALSE;
    switch (message) {
      case WM_INITDIALOG:
        box->dialog_ = dialog;
        box->Build();
        return FALSE;  // the focus is set
      case WM_COMMAND:
        switch (LOWORD(w)) {
          case IDOK:
          // Enter on OK comes as IDOK, Escape and the close button as IDCANCEL; all of them
          // dismiss the box alike.
          case IDCANCEL: EndDialog(dialog, IDOK); return TRUE;
          case kDetailsButtonId: box->ToggleDetails(); return TRUE;
          default: return FALSE;
        }
      case WM_MEASUREITEM:
        // Sent while Build creates the list, so lineHeight_ has to be measured before that.
        reinterpret_cast<MEASUREITEMSTRUCT*>(l)->itemHeight = static_cast<UINT>(box->lineHeight_);
        return TRUE;
      case WM_DRAWITEM: box->DrawRow(*reinterpret_cast<const DRAWITEMSTRUCT*>(l)); return TRUE;
      default: return FALSE;
    }
  }

  // Makes one control from the edges of its box, in client pixels, and gives it font_, which must
  // exist by then. WS_BORDER in `style` is only a request for the sunken edge: it is exchanged for
  // WS_EX_CLIENTEDGE.
  HWND Child(const wchar_t* windowClass, const wchar_t* text, DWORD style, RECT box, int id) {
    HWND child = CreateWindowExW(style & WS_BORDER ? WS_EX_CLIENTEDGE : 0, windowClass, text,
                                 (style & ~WS_BORDER) | WS_CHILD, box.left, box.top,
                                 box.right - box.left, box.bottom - box.top, dialog_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    return child;
  }

  // Works in a fixed order: the font, then the text sizes measured in it, then the heights derived
  // from those, then the controls, and last the box's own size and the focus.
  void Build() {
    SetWindowTextW(dialog_, WideFromUtf8(design::kTitle).c_str());
    const int dotsPerInch = DotsPerInchOf(dialog_);
    const auto px = [dotsPerInch](int pixels) { return Scaled(pixels, dotsPerInch); };
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    {
      const ScreenContext screen;
      // The system gives the font's height for the screen's resolution, and it is rescaled to the
      // window's: -12 at 96 becomes -18 at 144.
      metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dotsPerInch,
                                              GetDeviceCaps(screen.get(), LOGPIXELSY));
    }
    font_ = Font(CreateFontIndirectW(&metrics.lfMessageFont));

    const std::wstring detailsText = WideFromUtf8(design::kDetailsButton);
    const int margin = px(12);
    const int iconSize = GetSystemMetrics(SM_CXICON);
    const int textWidth = px(400);
    RECT text{0, 0, textWidth, 0};
    SIZE okSize{};
    SIZE detailsSize{};
    {
      const ScreenContext screen(font_.get());
      // DT_CALCRECT draws nothing and sets text.bottom to the wrapped height. The flags match the
      // styles of the static control below, so both break lines alike and show an ampersand as it
      // is. The width is taken from textWidth afterwards, as the call may change text.right.
      DrawTextW(screen.get(), shown_.c_str(), static_cast<int>(shown_.size()), &text,
                DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
      GetTextExtentPoint32W(screen.get(), L"OK", 2, &okSize);
      GetTextExtentPoint32W(screen.get(), detailsText.c_str(), static_cast<int>(detailsText.size()),
                            &detailsSize);
      lineHeight_ = okSize.cy;
    }
    const int clientWidth = 3 * margin + iconSize + textWidth;
    const int buttonHeight = std::max(px(23), lineHeight_ + px(10));
    const int okWidth = std::max(px(75), static_cast<int>(okSize.cx) + px(24));
    const int detailsWidth = std::max(px(75), static_cast<int>(detailsSize.cx) + px(24));
    const int buttonsTop = 2 * margin + std::max(iconSize, static_cast<int>(text.bottom));
    // With a margin of 12, a 32-pixel icon, text 60 high and lines of 15, the buttons start at 84
    // and are 25 high, so the closed box is 121 high. A list of 12 rows with 2-pixel edges takes
    // 184, and the open box is 317.
    collapsedHeight_ = buttonsTop + buttonHeight + margin;
    const int listHeight = kRowsInSight * lineHeight_ + 2 * GetSystemMetrics(SM_CYEDGE);
    expandedHeight_ = collapsedHeight_ + listHeight + margin;

    HWND icon = Child(L"STATIC", nullptr, WS_VISIBLE | SS_ICON,
                      {margin, margin, margin + iconSize, margin + iconSize}, -1);
    SendMessageW(icon, STM_SETICON,
                 reinterpret_cast<WPARAM>(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_ERROR))),
                 0);
    const int textLeft = 2 * margin + iconSize;
    Child(L"STATIC", shown_.c_str(), WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL,
          {textLeft, margin, textLeft + textWidth, margin + text.bottom}, -1);
    // The buttons are laid from the right: in a client area 468 wide, OK at 75 wide starts at 381,
    // and a details button of 75 starts 8 pixels further left, at 298.
    const int okLeft = clientWidth - margin - okWidth;
    HWND ok = Child(L"BUTTON", L"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                    {okLeft, buttonsTop, okLeft + okWidth, buttonsTop + buttonHeight}, IDOK);
    const int detailsLeft = okLeft - px(8) - detailsWidth;
    Child(L"BUTTON", detailsText.c_str(), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
          {detailsLeft, buttonsTop, detailsLeft + detailsWidth, buttonsTop + buttonHeight},
          kDetailsButtonId);
    // Created without WS_VISIBLE and just below the closed box's last margin; ToggleDetails reads
    // its visibility as the open or closed state. LBS_NODATA makes the list keep a row count and
    // no strings, which requires the owner drawing.
    details_ =
        Child(L"LISTBOX", nullptr,
              WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NODATA | LBS_OWNERDRAWFIXED |
                  LBS_NOINTEGRALHEIGHT,
              {margin, collapsedHeight_, clientWidth - margin, collapsedHeight_ + listHeight},
              kDetailsId);
    detailsSubclass_.emplace(details_, this);

    clientWidth_ = clientWidth;
    Place(collapsedHeight_);
    SetFocus(ok);
  }

  // Sizes the box to a client area `clientHeight` high, on its monitor's
  // work area: centred when it opens, kept in place after, never beyond it.
  void Place(int clientHeight) {
    RECT outer{0, 0, clientWidth_, clientHeight};
    // The client size grows by the frame and caption that the dialog's actual styles call for.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongW(dialog_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog_, GWL_EXSTYLE)));
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(monitor_, &info);
    const RECT& work = info.rcWork;
    RECT now{};
    GetWindowRect(dialog_, &now);
    int left = placed_ ? now.left : (work.left + work.right - width) / 2;
    int top = placed_ ? now.top : (work.top + work.bottom - height) / 2;
    // std::max is applied last, so a box larger than the work area still has its top-left corner
    // in sight. A box 350 high at top 800, over a work area ending at 1040, moves up to 690.
    left =
        std::max(static_cast<int>(work.left), std::min(left, static_cast<int>(work.right) - width));
    top =
        std::max(static_cast<int>(work.top), std::min(top, static_cast<int>(work.bottom) - height));
    SetWindowPos(dialog_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    placed_ = true;
  }

  void ToggleDetails() {
    // The rows are worked out on the first opening, so a message whose details stay closed never
    // pays for it.
    if (rowStarts_.empty()) {
      rowStarts_ = design::DetailsRowStarts(Utf16(whole_));
      // The last entry is the message's end and no row: starts 0, 80 and 160 with end 200 make
      // four entries and three rows.
      SendMessageW(details_, LB_SETCOUNT, rowStarts_.size() - 1, 0);
    }
    const bool show = !IsWindowVisible(details_);
    ShowWindow(details_, show ? SW_SHOW : SW_HIDE);
    Place(show ? expandedHeight_ : collapsedHeight_);
    if (show) SetFocus(details_);
  }

  void DrawRow(const DRAWITEMSTRUCT& item) {
    if (item.itemID + 1 >= rowStarts_.size()) return;
    const std::size_t start = rowStarts_[item.itemID];
    // A row reaches to the next one's start: with entries 0, 80, 160 and 200, row 2 is 40 units
    // long.
    const auto length = static_cast<int>(rowStarts_[item.itemID + 1] - start);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const HGDIOBJ previous = SelectObject(item.hDC, font_.get());
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    SetBkColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const int indent = GetSystemMetrics(SM_CXEDGE);
    // ETO_OPAQUE fills the whole row with the background colour, so no separate erasing is needed.
    ExtTextOutW(item.hDC, item.rcItem.left + indent, item.rcItem.top, ETO_OPAQUE | ETO_CLIPPED,
                &item.rcItem, whole_.data() + start, static_cast<UINT>(length), nullptr);
    if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(item.hDC, &item.rcItem);
    // The list scrolls sideways as far as the widest row it has drawn.
    SIZE size{};
    GetTextExtentPoint32W(item.hDC, whole_.data() + start, length, &size);
    // Only after the measuring, which needs the same font; the list's device context then gets
    // back the font it came with.
    SelectObject(item.hDC, previous);
    if (size.cx + 2 * indent > widest_) {
      widest_ = size.cx + 2 * indent;
      // Posted, not sent, so that the list changes its scroll range after this drawing is over.
      // widest_ only grows, so a narrower row posts nothing.
      PostMessageW(details_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest_), 0);
    }
  }

  // The details list speaks of the whole message.
  LRESULT HandleDetails(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
      case WM_GETTEXTLENGTH: return static_cast<LRESULT>(whole_.size());
      case WM_GETTEXT: return AnswerGetText(whole_, w, l);
      case WM_KEYDOWN:
        // GetKeyState is negative while the key is down, so a C without Ctrl goes on to the list's
        // own handling.
        if (w != 'C' || GetKeyState(VK_CONTROL) >= 0) break;
        [[fallthrough]];
      case WM_COPY: SetClipboardText(details_, whole_); return 0;
      default: break;
    }
    return detailsSubclass_->Default(message, w, l);
  }

  // Views the caller's string; rowStarts_ holds offsets into it.
  std::wstring_view whole_;
  std::wstring shown_;
  HMONITOR monitor_;
  HWND dialog_ = nullptr;
  HWND details_ = nullptr;
  Font font_;
  int lineHeight_ = 0;
  int clientWidth_ = 0;
  // Both heights are of the client area; Place adds the frame.
  int collapsedHeight_ = 0;
  int expandedHeight_ = 0;
  int widest_ = 0;
  bool placed_ = false;
  // Where each row of the details begins, and the message's end.
  std::vector<std::size_t> rowStarts_;
  // Last, so that the list is given back before the rest goes.
  std::optional<Subclass<LongMessageBox, &LongMessageBox::HandleDetails>> detailsSubclass_;
};

}  // namespace

void ReportError(HWND application, std::string_view message) {
  // Read before the windows are disabled and the box opens, since both can change the active
  // window and the focus.
  HWND active = GetActiveWindow();
  HWND focused = GetFocus();
  const HMONITOR monitor =
      MonitorFromWindow(active != nullptr ? active : application, MONITOR_DEFAULTTOPRIMARY);
  const std::wstring text = WideFromUtf8(WithClosingPeriod(message));
  {
    const DisabledWindows disabled;
    // Destroyed in reverse order: the owner moves back first, then the windows are enabled. The
    // closing brace does both before the activation below, as a disabled window takes no input.
    const OwnerOnMonitor placed(application, monitor);
    if (design::IsShortened(Utf16(text))) {
      LongMessageBox(text, monitor).Show(application);
    } else {
      MessageBoxW(application, text.c_str(), WideFromUtf8(design::kTitle).c_str(),
                  MB_OK | MB_ICONERROR);
    }
  }
  if (active != nullptr && IsWindow(active)) SetActiveWindow(active);
  // After the activation, which can itself move the focus, as TForm1's WM_ACTIVATE does.
  if (focused != nullptr && IsWindow(focused)) SetFocus(focused);
}

}  // namespace orvalis::win32
