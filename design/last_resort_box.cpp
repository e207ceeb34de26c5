// SPDX-License-Identifier: MIT
#include "design/last_resort_box.h"

namespace orvalis::design {

// Joins the pieces into one string, testing for an empty message before back(), which is undefined
// on an empty view; an empty message leaves the text ending at the line feed.
std::string LastResortText(std::string_view kindName, std::string_view module,
                           std::string_view message) {
  std::string text = "Exception ";
  text += kindName;
  text += " in module ";
  text += module;
  text += " at 00000000.\n";
  text += message;
  if (!message.empty() && message.back() != '.') text += '.';
  return text;
}

}  // namespace orvalis::design
