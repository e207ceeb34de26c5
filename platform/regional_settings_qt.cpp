// SPDX-License-Identifier: MIT
#include "platform/regional_settings.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <string>

#include "core/decimal_mark.h"

namespace orvalis {

namespace {

// Written only by RefreshDecimalMark, on the thread that runs the window or
// the command line; every reading and formatting takes a copy at its start.
char32_t decimalMark = kFallbackDecimalMark;

}  // namespace

char32_t DecimalMark() { return decimalMark; }

// QLocale() is the system locale unless the application has set another.
// Qt reads the system locale once per process; what changes while the
// process runs is the default locale.
void RefreshDecimalMark() {
  const QList<uint> characters = QLocale().decimalPoint().toUcs4();
  decimalMark = DecimalMarkFromSeparator(std::u32string(characters.begin(), characters.end()));
}

}  // namespace orvalis
