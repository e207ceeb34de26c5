// SPDX-License-Identifier: MIT
// The calculator's core, loading while the page sets itself up: the page
// takes the focus and the keys at once, and computes once the core is there.
// A core that cannot be loaded is said at the page's top.

export const orvalis = import('./orvalis.js');

let loaded = null;

// The core once loaded, else null.
export function loadedCore() {
  return loaded;
}

orvalis.then((module) => {
  loaded = module;
  // When the first computation became possible, from the navigation's start.
  document.documentElement.dataset.readyAt = performance.now().toFixed(1);
  document.documentElement.dataset.core = 'ready';
}, (error) => {
  // The module could not be loaded or compiled (a server that sends
  // orvalis.wasm with another type than application/wasm, a browser without
  // WebAssembly): the page says so, where otherwise every button would be
  // dead and the reason in the console alone.
  document.getElementById('load-failure-reason').textContent = String(error?.message ?? error);
  document.getElementById('load-failure').hidden = false;
});
