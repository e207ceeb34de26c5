// SPDX-License-Identifier: MIT
// The lines of a batch file through the core in one process, as the
// baseline of bench/batch.sh: the same conversions and texts as
// `orvalis-cli --batch`, without its line handling and output.
//   batch_inprocess FILE
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/conversions.h"

int main(int argc, char* argv[]) {
  if (argc != 2) return 2;
  std::ifstream file(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t results = 0, failures = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    const std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    const std::string_view word = line.substr(0, tab1);
    const std::string_view first = line.substr(tab1 + 1, tab2 - tab1 - 1),
                           second = line.substr(tab2 + 1);
    const auto quantity = orvalis::QuantityNamed(word);
    if (!quantity) return 1;
    const orvalis::ConversionOutcome outcome = orvalis::Convert(*quantity, first, second, U',');
    if (outcome.error) {
      failures += outcome.error->message.size() != 0;
    } else {
      results += outcome.text.size();
    }
  }
  std::printf("%zu %zu\n", results, failures);
  return 0;
}
