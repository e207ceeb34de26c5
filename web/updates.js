// SPDX-License-Identifier: MIT
// Offline, and updates as a whole: a new version installs beside the
// running one and waits; the page says so, and on the user's word the new
// version takes over and the page reloads, so that no page runs with files
// of two versions.
import { $ } from './dom.js';

async function watchForUpdates() {
  const registration = await navigator.serviceWorker.register(
    new URL('./service_worker.js', import.meta.url), { updateViaCache: 'none' });
  const offer = (waiting) => {
    if (waiting === null || navigator.serviceWorker.controller === null) return;
    $('update').hidden = false;
    $('update-reload').onclick = () => waiting.postMessage('activate');
  };
  // A version installing now, or found later, is offered once installed.
  const track = (worker) => {
    worker?.addEventListener('statechange', () => {
      if (worker.state === 'installed') offer(registration.waiting);
    });
  };
  offer(registration.waiting);
  track(registration.installing);
  registration.addEventListener('updatefound', () => track(registration.installing));
  let reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (!$('update').hidden && !reloading) {
      reloading = true;
      location.reload();
    }
  });
  await registration.update();
}

export function offerUpdates() {
  if ('serviceWorker' in navigator) watchForUpdates().catch(() => {});
}
