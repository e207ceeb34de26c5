#include "regional_settings.h"

#include <QLocale>
#include <QString>

namespace orvalis {

namespace {

// Written only by RefreshDecimalMark, on the thread that runs the window or
// the command line; every reading and formatting takes a copy at its start.
char32_t decimalMark = U'.';

}  // namespace

char32_t DecimalMark() { return decimalMark; }

// QLocale() is the system locale unless the application has set another.
// Qt reads the system locale once per process; what changes while the
// process runs is the default locale.
void RefreshDecimalMark() { decimalMark = DecimalMarkOf(QLocale()); }

char32_t DecimalMarkOf(const QLocale& locale) {
  const auto characters = locale.decimalPoint().toUcs4();
  return characters.size() == 1 ? static_cast<char32_t>(characters.front()) : U'.';
}

}  // namespace orvalis
