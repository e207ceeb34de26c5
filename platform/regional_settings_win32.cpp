// SPDX-License-Identifier: MIT
#include <windows.h>

#include "core/decimal_mark.h"
#include "core/unicode.h"
#include "platform/regional_settings.h"

namespace orvalis {

namespace {

// Written only by RefreshDecimalMark, on the thread that runs the window or
// the command line; every reading and formatting takes a copy at its start.
char32_t decimalMark = kFallbackDecimalMark;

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
  decimalMark = DecimalMarkFromSeparator(CodePointsFromWide(separator));
}

}  // namespace orvalis
