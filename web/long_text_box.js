// SPDX-License-Identifier: MIT
// A one-line text box that holds a text of megabytes and still answers each
// key at once. The browser lays out a text box's whole text on every key,
// seconds per key at 10 MB. So the box shows a window of
// the text around the caret (text_window.js), and the rest waits beside it,
// before and after:
//
//   text = before + box.value + after
//
// Keys, pastes and the mouse act on the window as in any text box; the
// window moves when the caret comes near its edge, or jumps to the start or
// end (Home, End). A selection that reaches beyond the window (Ctrl+A, or
// Shift+Home/End) is held here and shown as the window all selected; typing,
// pasting, deleting, copying and cutting act on all of it.
import { mustMoveWindow, windowAround } from './text_window.js';

export class LongTextBox {
  #box;
  #limits;
  #before = '';
  #after = '';
  // A selection beyond the window: { anchor, focus } in the whole text.
  #wide = null;

  // `limits` as text_window.js takes them.
  constructor(box, limits) {
    this.#box = box;
    this.#limits = limits;
    box.addEventListener('beforeinput', (event) => this.#beforeInput(event));
    box.addEventListener('input', () => this.#followCaret());
    box.addEventListener('keydown', (event) => this.#keyDown(event));
    box.addEventListener('keyup', () => this.#followCaret());
    box.addEventListener('pointerdown', () => { this.#wide = null; });
    box.addEventListener('pointerup', () => this.#followCaret());
    box.addEventListener('select', () => this.#selected());
    box.addEventListener('copy', (event) => this.#copy(event, false));
    box.addEventListener('cut', (event) => this.#copy(event, true));
  }

  get value() {
    return this.#before + this.#box.value + this.#after;
  }

  // The text as the pieces it is held in, for a reader that takes them in
  // turn instead of joining megabytes.
  get pieces() {
    return [this.#before, this.#box.value, this.#after];
  }

  set value(text) {
    this.#wide = null;
    if (this.#before === '' && this.#after === '' && this.#box.value === text) return;
    this.#show(text, 0, 0);
  }

  // Types `text` in place of the selection, as a key would.
  insert(text) {
    this.#replaceSelection(text);
  }

  selectAll() {
    const length = this.#before.length + this.#box.value.length + this.#after.length;
    this.#box.select();
    this.#wide = this.#before === '' && this.#after === '' ? null : { anchor: 0, focus: length };
  }

  // Shows `text` with the window around `focus`, the selection from
  // `anchor` to `focus` as far as the window holds it.
  #show(text, anchor, focus) {
    const { start, end } = windowAround(text, focus, this.#limits);
    this.#before = text.slice(0, start);
    this.#after = text.slice(end);
    this.#box.value = text.slice(start, end);
    const clamp = (at) => Math.min(Math.max(at - start, 0), end - start);
    this.#box.setSelectionRange(...(anchor <= focus
      ? [clamp(anchor), clamp(focus), 'forward']
      : [clamp(focus), clamp(anchor), 'backward']));
  }

  // The box's selection in the whole text.
  #selection() {
    if (this.#wide !== null) return { start: Math.min(this.#wide.anchor, this.#wide.focus), end: Math.max(this.#wide.anchor, this.#wide.focus) };
    const offset = this.#before.length;
    return { start: offset + this.#box.selectionStart, end: offset + this.#box.selectionEnd };
  }

  #replaceSelection(text) {
    const whole = this.value;
    const { start, end } = this.#selection();
    this.#wide = null;
    const caret = start + text.length;
    this.#show(whole.slice(0, start) + text + whole.slice(end), caret, caret);
    this.#box.dispatchEvent(new Event('input', { bubbles: true }));
  }

  // Edits that involve more than the window are made here: any edit of a
  // wide selection, and an insertion of a long text.
  #beforeInput(event) {
    const inserted = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
    if (this.#wide === null && inserted.length <= this.#limits.longestShownWhole) return;
    if (event.inputType.startsWith('history') || event.isComposing) return;
    event.preventDefault();
    this.#replaceSelection(event.inputType.startsWith('delete') ? '' : inserted);
  }

  #keyDown(event) {
    const control = event.ctrlKey || event.metaKey;
    if (control && !event.altKey && event.key.toLowerCase() === 'a') {
      event.preventDefault();
      this.selectAll();
      return;
    }
    const toStart = event.key === 'Home';
    const toEnd = event.key === 'End';
    if ((toStart || toEnd) && (this.#before !== '' || this.#after !== '')) {
      event.preventDefault();
      const whole = this.value;
      const focus = toStart ? 0 : whole.length;
      const { start, end } = this.#selection();
      const anchor = !event.shiftKey ? focus
        : this.#wide?.anchor ?? (this.#box.selectionDirection === 'backward' ? end : start);
      this.#wide = event.shiftKey ? { anchor, focus } : null;
      this.#show(whole, anchor, focus);
      if (event.shiftKey) this.#box.setSelectionRange(0, this.#box.value.length);
      return;
    }
    // Any other key that moves the caret ends a wide selection, as it ends
    // a selection in any box.
    if (this.#wide !== null && event.key.startsWith('Arrow')) {
      event.preventDefault();
      const { start, end } = this.#selection();
      const caret = event.key === 'ArrowLeft' || event.key === 'ArrowUp' ? start : end;
      this.#wide = null;
      this.#show(this.value, caret, caret);
    }
  }

  // A selection of the whole window made by other means than the keys seen
  // here (the context menu's "Select all", a script's select()) selects the
  // whole text, as it would in a box that showed all of it.
  #selected() {
    const box = this.#box;
    if (this.#wide !== null || (this.#before === '' && this.#after === '')) return;
    if (box.selectionStart === 0 && box.selectionEnd === box.value.length) this.selectAll();
  }

  #copy(event, cut) {
    if (this.#wide === null) return;
    event.preventDefault();
    const { start, end } = this.#selection();
    event.clipboardData.setData('text/plain', this.value.slice(start, end));
    if (cut) this.#replaceSelection('');
  }

  // Moves the window when the caret has come near an edge with more text
  // beyond it, and shows the text whole once it is short enough.
  #followCaret() {
    if (this.#wide !== null) return;
    const box = this.#box;
    if (!mustMoveWindow(this.#before.length, box.value.length, this.#after.length,
      box.selectionStart, box.selectionEnd, this.#limits)) return;
    const offset = this.#before.length;
    const forward = box.selectionDirection !== 'backward';
    const anchor = offset + (forward ? box.selectionStart : box.selectionEnd);
    const focus = offset + (forward ? box.selectionEnd : box.selectionStart);
    this.#show(this.value, anchor, focus);
  }
}
