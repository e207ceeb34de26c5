// SPDX-License-Identifier: MIT
// The page: the window's three boxes and buttons, its error box, and the
// batch section, on the calculator's own core (orvalis.js), which starts
// loading first.
import './core_loading.js';
import { setUpBatchSection } from './batch_section.js';
import { setUpCalculator } from './calculator.js';
import { offerUpdates } from './updates.js';

setUpCalculator();
setUpBatchSection();
offerUpdates();
