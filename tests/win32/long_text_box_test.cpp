// SPDX-License-Identifier: MIT
// An edit box holding a megabyte, driven as a user and a screen reader drive
// it, by messages: whatever the box shows of it, the text read back, the
// caret and the selection are those of the whole text.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win32/clipboard.h"
#include "win32/long_text_box.h"

namespace orvalis::win32 {
namespace {

// A text of `length` digits, 0123456789 over and over.
std::wstring Digits(std::size_t length) {
  std::wstring text(length, L'0');
  for (std::size_t k = 0; k < length; ++k) text[k] = static_cast<wchar_t>(L'0' + k % 10);
  return text;
}

constexpr std::size_t kMegabyte = 1 << 20;

class LongText : public testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 100, nullptr,
                              nullptr, nullptr, nullptr);
    edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                            10, 10, 121, 21, parent_, nullptr, nullptr, nullptr);
    SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
    box_ = std::make_unique<LongTextBox>(edit_);
    SetFocus(edit_);
  }
  void TearDown() override {
    box_.reset();
    DestroyWindow(parent_);
  }

  void SetText(const std::wstring& text) {
    SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  std::wstring Text() const {
    std::wstring text(static_cast<std::size_t>(SendMessageW(edit_, WM_GETTEXTLENGTH, 0, 0)) + 1,
                      L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(edit_, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
  }
  void Key(WPARAM key, int times = 1) {
    for (int k = 0; k < times; ++k) {
      SendMessageW(edit_, WM_KEYDOWN, key, 0);
      SendMessageW(edit_, WM_KEYUP, key, 0xC0000000);
    }
  }
  void Type(wchar_t character) { SendMessageW(edit_, WM_CHAR, character, 0); }
  std::pair<DWORD, DWORD> Selection() const {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  HWND parent_ = nullptr;
  HWND edit_ = nullptr;
  std::unique_ptr<LongTextBox> box_;
};

TEST_F(LongText, ReadsBackWholeAndASmallBufferGetsItsBeginning) {
  const std::wstring text = Digits(kMegabyte);
  SetText(text);
  EXPECT_EQ(SendMessageW(edit_, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(kMegabyte));
  EXPECT_EQ(Text(), text);
  wchar_t buffer[10] = {L'x'};
  EXPECT_EQ(SendMessageW(edit_, WM_GETTEXT, 10, reinterpret_cast<LPARAM>(buffer)), 9);
  EXPECT_EQ(std::wstring(buffer), L"012345678");
}

TEST_F(LongText, HomeAndEndReachBothEndsOfTheWholeText) {
  const std::wstring text = Digits(kMegabyte);
  SetText(text);
  Key(VK_END);
  EXPECT_EQ(Selection(), std::pair(DWORD{kMegabyte}, DWORD{kMegabyte}));
  Type(L'x');
  Key(VK_HOME);
  Type(L'y');
  EXPECT_EQ(Text(), L"y" + text + L"x");
}

// The caret walks past the edge of what the box holds, either way, and what
// is typed lands where the caret is in the whole text.
TEST_F(LongText, CaretWalksAcrossTheShownPartsEdge) {
  const std::wstring text = Digits(kMegabyte);
  SetText(text);
  Key(VK_END);
  Key(VK_LEFT, 3000);
  EXPECT_EQ(Selection().first, kMegabyte - 3000);
  Type(L'x');
  Key(VK_HOME);
  Key(VK_RIGHT, 3000);
  Type(L'y');
  std::wstring expected = text;
  expected.insert(kMegabyte - 3000, L"x");
  expected.insert(3000, L"y");
  EXPECT_EQ(Text(), expected);
}

// The whole text selected, as Tab and Ctrl+A select it: copied whole, cut
// whole, typed over, deleted.
TEST_F(LongText, WholeSelectionIsCopiedCutTypedOverAndDeletedWhole) {
  const std::wstring text = Digits(kMegabyte);
  SetText(text);
  SendMessageW(edit_, EM_SETSEL, 0, -1);
  EXPECT_EQ(Selection(), std::pair(DWORD{0}, DWORD{kMegabyte}));
  SendMessageW(edit_, WM_COPY, 0, 0);
  EXPECT_EQ(ClipboardText(edit_), text);
  Type(L'z');
  EXPECT_EQ(Text(), L"z");

  SetText(text);
  Type(L'\x01');  // Ctrl+A
  SendMessageW(edit_, WM_CUT, 0, 0);
  EXPECT_EQ(Text(), L"");
  EXPECT_EQ(ClipboardText(edit_), text);

  SetText(text);
  SendMessageW(edit_, EM_SETSEL, 0, -1);
  Key(VK_DELETE);
  EXPECT_EQ(Text(), L"");
  // A short text again behaves as any box's.
  Type(L'a');
  Type(L'b');
  EXPECT_EQ(Text(), L"ab");
  EXPECT_EQ(Selection(), std::pair(DWORD{2}, DWORD{2}));
}

TEST_F(LongText, SelectionBeyondTheShownPartIsReadAndReplaced) {
  const std::wstring text = Digits(kMegabyte);
  SetText(text);
  SendMessageW(edit_, EM_SETSEL, 10, 1000000);
  EXPECT_EQ(Selection(), std::pair(DWORD{10}, DWORD{1000000}));
  Type(L'q');
  EXPECT_EQ(Text(), text.substr(0, 10) + L"q" + text.substr(1000000));
}

// A megabyte pasted into a short box arrives whole, its first line as the
// edit control takes a paste.
TEST_F(LongText, MegabytePastedIntoAShortBoxArrivesWhole) {
  const std::wstring pasted = Digits(kMegabyte);
  SetText(L"12");
  SendMessageW(edit_, EM_SETSEL, 1, 1);
  SetClipboardText(edit_, pasted + L"\r\nnext line");
  SendMessageW(edit_, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(), L"1" + pasted + L"2");
  EXPECT_EQ(Selection().first, 1 + kMegabyte);
}

// A long text cut down to one shown whole, then made long again: the buffer
// the box kept from the first text gives back only the new one.
TEST_F(LongText, TextMadeShortThenLongAgainHoldsNothingOfTheOldOne) {
  SetText(Digits(kMegabyte));
  Type(1);  // Ctrl+A
  Type(L'a');
  EXPECT_EQ(Text(), L"a");
  const std::wstring pasted(kMegabyte, L'z');
  SetClipboardText(edit_, pasted);
  SendMessageW(edit_, WM_PASTE, 0, 0);
  EXPECT_TRUE(Text() == L"a" + pasted);
  Key(VK_HOME);
  Type(L'b');
  EXPECT_TRUE(Text() == L"ba" + pasted);
}

}  // namespace
}  // namespace orvalis::win32
