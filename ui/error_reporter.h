// SPDX-License-Identifier: MIT
// Where the window sends the errors that its handlers raise.
#pragma once

#include "ui/exceptions.h"

namespace orvalis {

class ErrorReporter {
 public:
  // Shows the error and returns once the user has dismissed it.
  virtual void ReportError(const Exception& error) = 0;

 protected:
  ~ErrorReporter() = default;
};

}  // namespace orvalis
