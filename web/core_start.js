// SPDX-License-Identifier: MIT
// The page's first script: the core begins loading at once, beside the
// page's deeper graph of modules rather than after it.
import { startLoadingCore } from './core_loading.js';

startLoadingCore();
