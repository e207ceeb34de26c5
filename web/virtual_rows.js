// SPDX-License-Identifier: MIT
// A scrolled view whose body holds rows of equal height, of which only the
// rows in view (and a few beside) are made, so that a million rows cost
// what twenty do.

export class VirtualRows {
  #view;
  #body;
  #makeRow;
  #count = 0;
  #rowHeight = 1;
  #pending = false;

  // makeRow(k) makes row k, from 0; the view places it.
  constructor(view, body, makeRow) {
    this.#view = view;
    this.#body = body;
    this.#makeRow = makeRow;
    view.addEventListener('scroll', () => {
      if (this.#pending) return;
      this.#pending = true;
      requestAnimationFrame(() => {
        this.#pending = false;
        this.render();
      });
    });
  }

  show(count, rowHeight) {
    this.#count = count;
    this.#rowHeight = rowHeight;
    this.#body.style.height = `${count * rowHeight}px`;
    this.#view.scrollTop = 0;
    this.render();
  }

  clear() {
    this.#count = 0;
    this.#body.style.height = '';
    this.#body.replaceChildren();
  }

  scrollTo(row) {
    this.#view.scrollTop = row * this.#rowHeight;
    this.render();
  }

  // The rows made: [first, last).
  made() {
    const first = Math.max(0, Math.floor(this.#view.scrollTop / this.#rowHeight) - 2);
    const last = Math.min(this.#count, first + Math.ceil(this.#view.clientHeight / this.#rowHeight) + 4);
    return { first, last };
  }

  render() {
    const { first, last } = this.made();
    const rows = [];
    for (let k = first; k < last; ++k) {
      const row = this.#makeRow(k);
      row.style.top = `${k * this.#rowHeight}px`;
      rows.push(row);
    }
    this.#body.replaceChildren(...rows);
  }
}
