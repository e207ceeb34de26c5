/*
 * Decides from a message's last byte whether it gets a closing period.
 */
#include "error_text.h"

namespace orvalis {

std::string WithClosingPeriod(std::string_view message) {
  std::string shown(message);
  if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.') shown += '.';
  return shown;
}

}  // namespace orvalis
