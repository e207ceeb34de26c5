// SPDX-License-Identifier: MIT
// The decimal mark of the user's regional settings, held once for the process.
#pragma once

namespace orvalis {

// The one decimal mark of the process: what number texts are read and
// written with. "." until RefreshDecimalMark first runs.
char32_t DecimalMark();

// Sets DecimalMark from the user's regional settings: on Windows their
// decimal separator (LOCALE_SDECIMAL of the user's locale), elsewhere Qt's
// system locale, or the default locale where the application sets one. Call
// at start-up and whenever a change of the regional settings is announced.
void RefreshDecimalMark();

}  // namespace orvalis
