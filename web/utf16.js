// SPDX-License-Identifier: MIT
// The halves of a character made of two UTF-16 units (a surrogate pair), for
// every module that cuts a text into parts: a cut between the halves would
// leave two halves that are no character.

// Whether the unit at `at` of `text` is a pair's first half; false past the
// text's ends.
export const isHighSurrogate = (text, at) => (text.charCodeAt(at) & 0xfc00) === 0xd800;

// Whether the unit at `at` of `text` is a pair's second half.
export const isLowSurrogate = (text, at) => (text.charCodeAt(at) & 0xfc00) === 0xdc00;
