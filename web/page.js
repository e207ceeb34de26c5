// SPDX-License-Identifier: MIT
// The page: the window's three boxes and buttons, its error box, and the
// batch section, on the calculator's own core (orvalis.js), which
// core_start.js, a script of the page's own, has begun to load.
import { setUpBatchSection } from './batch_section.js';
import { setUpCalculator } from './calculator.js';
import { coreLoader } from './core_loading.js';
import { setUpErrorBox } from './error_box.js';
import { offerUpdates } from './updates.js';

const core = coreLoader();
setUpCalculator(core, setUpErrorBox());
setUpBatchSection(core);
offerUpdates();
