// SPDX-License-Identifier: MIT
#include <windows.h>

#include <string>

#include "core/decimal_mark.h"
#include "platform/regional_settings.h"

namespace orvalis {

namespace {

// Written only by RefreshDecimalMark, on the thread that runs the window or
// the command line; every reading and formatting takes a copy at its start.
char32_t decimalMark = kFallbackDecimalMark;

// The code points of a UTF-16 text; an unpaired surrogate stands for itself.
std::u32string CodePoints(const wchar_t* text) {
  std::u32string points;
  for (; *text != L'\0'; ++text) {
    const char32_t unit = static_cast<char16_t>(*text);
    const char32_t next = static_cast<char16_t>(text[1]);
    if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
      points += 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
      ++text;
    } else {
      points += unit;
    }
  }
  return points;
}

}  // namespace

char32_t DecimalMark() { return decimalMark; }

// The thread takes the user's locale first, as the regional settings may
// have changed since it started; the separator is up to four characters.
void RefreshDecimalMark() {
  SetThreadLocale(LOCALE_USER_DEFAULT);
  wchar_t separator[8] = {};
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8) == 0) {
    decimalMark = kFallbackDecimalMark;
    return;
  }
  decimalMark = DecimalMarkFromSeparator(CodePoints(separator));
}

}  // namespace orvalis
