// SPDX-License-Identifier: MIT
// The calculator's core, loading while the page sets itself up: the page
// takes the focus and the keys at once, and computes once the core is there.
// A core that cannot be loaded is said at the page's top.
import { $ } from './dom.js';

let loading = null;
let loaded = null;

// The core (orvalis.js) as a promise, its loading begun by the first call.
export function orvalis() {
  loading ??= import('./orvalis.js').then((module) => {
    loaded = module;
    return module;
  });
  return loading;
}

// The core once loaded, else null.
export function loadedCore() {
  return loaded;
}

// Begins loading the core, and marks the page when it is ready or says
// why it cannot be.
export function startLoadingCore() {
  orvalis().then(() => {
    // When the first computation became possible, from the navigation's start.
    document.documentElement.dataset.readyAt = performance.now().toFixed(1);
    document.documentElement.dataset.core = 'ready';
  }, (error) => {
    // The module could not be loaded or compiled (a server that sends
    // orvalis.wasm with another type than application/wasm, a browser
    // without WebAssembly): the page says so, where otherwise every button
    // would be dead and the reason in the console alone.
    $('load-failure-reason').textContent = String(error?.message ?? error);
    $('load-failure').hidden = false;
  });
}
