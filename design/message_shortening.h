// SPDX-License-Identifier: MIT
// How an error box shows a message too long for it, for every front end: its
// beginning and end around an omission mark, and the whole message in the
// box's details as rows. Lengths count UTF-16 units, as the window toolkits
// hold text; a character made of two units (a surrogate pair) is never split.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvalis::design {

// Whether the box shows `message` shortened, with the whole in its details.
bool IsShortened(std::u16string_view message);

// The text the box shows: the message itself when it is not shortened;
// otherwise its first kShownHead units, kOmission and its last kShownTail
// units. The head gives up its last unit when that is the first half of a
// pair, and the tail its first unit when that is the second half.
std::u16string ShownMessage(std::u16string_view message);

// The same for a message in UTF-8, given back in UTF-8, reading only the
// message's beginning and end: a message that quotes a text of megabytes
// costs no more than a short one.
std::string ShownMessageOfUtf8(std::string_view message);

// Where the row of the details that begins at `start` ends: kDetailsRowLength
// units on, one fewer where that would split a pair, or the end of the text.
std::size_t DetailsRowEnd(std::u16string_view text, std::size_t start);

// Where each row of the details begins, one after the other by
// DetailsRowEnd, and last the text's end: a view shows row k from
// starts[k] to starts[k + 1].
std::vector<std::size_t> DetailsRowStarts(std::u16string_view text);

}  // namespace orvalis::design
