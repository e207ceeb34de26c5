// The decimal mark of the user's regional settings, held once for the process.
#pragma once

class QLocale;

namespace orvalis {

// The one decimal mark of the process: what number texts are read and
// written with. "." until RefreshDecimalMark first runs.
char32_t DecimalMark();

// Sets DecimalMark from the system locale. Call at start-up and whenever the
// platform announces a change of the regional settings.
void RefreshDecimalMark();

// The decimal mark that `locale` supplies: its decimal point when that is one
// character, "." otherwise.
char32_t DecimalMarkOf(const QLocale& locale);

}  // namespace orvalis
