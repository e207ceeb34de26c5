// SPDX-License-Identifier: MIT
// The page: the window's three boxes and buttons, its error box, and the
// batch section, on the calculator's own core (orvalis.js), which
// core_loading.js, a script of the page's own, has begun to load.
import { setUpBatchSection } from './batch_section.js';
import { setUpCalculator } from './calculator.js';
import { offerUpdates } from './updates.js';

setUpCalculator();
setUpBatchSection();
offerUpdates();
