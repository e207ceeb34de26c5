// SPDX-License-Identifier: MIT
// The calculator's core, loading while the page sets itself up: the page
// takes the focus and the keys at once, and computes once the core is there.
// A core that cannot be loaded is said at the page's top.
import { $ } from './dom.js';

// The core (orvalis.js) loading, begun now: { orvalis(): the core as a
// promise, loaded(): the core once loaded, else null }. The browser loads a
// module once however often it is imported, so the page's first script and
// its set-up share one loading, each with a loader of its own.
export function coreLoader(importCore = () => import('./orvalis.js')) {
  let loaded = null;
  const loading = importCore().then((module) => {
    loaded = module;
    return module;
  });
  // A failure is said once, by startLoadingCore; a click then finds nothing.
  loading.catch(() => {});
  return { orvalis: () => loading, loaded: () => loaded };
}

// Begins loading the core, and marks the page when it is ready or says
// why it cannot be.
export function startLoadingCore() {
  coreLoader().orvalis().then(() => {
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
