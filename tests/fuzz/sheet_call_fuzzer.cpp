// SPDX-License-Identifier: MIT
// The page's module's sheet call (web/sheet_call.h), natively, on any bytes
// as the input JavaScript writes: shapes of any extents (products that wrap
// in 32 bits among them), records of any kind, texts of any length. It
// refuses the input or answers for it, and reads nothing outside it (the
// bytes are an allocation of their own exact size, which AddressSanitizer
// guards). An answer has an outcome for each element, each within the
// known error values, and text ends that never go back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

#include "design/sheet_cells.h"
#include "tests/fuzz/fuzz_checks.h"
#include "web/sheet_call.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvalis;
  if (size < 2) return 0;
  const Conversion& conversion = kConversions[data[0] % kConversions.size()];
  const char32_t mark = fuzz::MarkFrom(data[1], 0);
  // The input apart from the two bytes that chose the function and the
  // mark, in an allocation of its own size, aligned as the page's room is.
  const std::size_t inputSize = size - 2;
  const std::unique_ptr<unsigned char[]> room(new unsigned char[inputSize == 0 ? 1 : inputSize]);
  std::memcpy(room.get(), data + 2, inputSize);
  static web::SheetCall call;
  const fuzz::X87State before = fuzz::X87State::Cleared();
  const web::SheetOutput* output =
      call.Run(conversion.quantity, room.get(), inputSize, mark);
  fuzz::RequireModeUnchanged(before);
  if (output == nullptr) return 0;
  const std::uint64_t elements = std::uint64_t{output->rows} * output->columns;
  fuzz::Require(elements >= 1, "an answer with no element");
  std::uint32_t end = 0;
  for (std::uint64_t k = 0; k < elements; ++k) {
    const unsigned kind = output->kinds[k] & ~unsigned{web::kSheetsOwnError};
    fuzz::Require(kind <= std::size(design::kSheetErrorValues), "an outcome of no error value");
    fuzz::Require(output->ends[k] >= end, "a text's end before the one before it");
    end = output->ends[k];
  }
  return 0;
}
