// SPDX-License-Identifier: MIT
// The page's elements by id, for every module that sets up a part of it;
// imports without a DOM, and asks for one only when called.
export const $ = (id) => document.getElementById(id);
