// SPDX-License-Identifier: MIT
// Counts and line numbers as the page writes them in its Czech texts
// ("1 000 000"), whatever the browser's own language.
export const czechNumber = new Intl.NumberFormat('cs-CZ');
