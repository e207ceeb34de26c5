// SPDX-License-Identifier: MIT
// orvalis-cli's batch mode on any input: one output line for every input
// line, in order, each echoing its three fields and carrying a result or a
// message; the floating-point mode is unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

// Runs batch mode between two in-memory streams and checks the output against the input, line by
// line and field by field. The low bit of the first byte turns exact bits on, and the remaining
// bytes are the input lines. Split cuts both texts, at LF and then at tabs, into views that stay
// valid only while `input` and `output` live. It gives one part more than there are separators, so
// a text ending in LF, like an empty one, has an empty last part that is popped before lines are
// counted.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos;
       start = at + 1) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvalis;
  if (size < 1) return 0;
  const bool exact = (data[0] & 1) != 0;
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

  std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "rb");
  char* outBuffer = nullptr;
  std::size_t outSize = 0;
  std::FILE* out = open_memstream(&outBuffer, &outSize);
  // fmemopen may refuse a size of zero, depending on the C library; /dev/null gives the same
  // immediate end of file.
  if (input.empty()) {
    if (in != nullptr) std::fclose(in);
    in = std::fopen("/dev/null", "rb");
  }
  const fuzz::X87State before = fuzz::X87State::Cleared();
  const BatchRun run = RunBatch(in, out, U',', exact);
  fuzz::Require(run.outputError == 0, "writing to memory failed");
  const bool allSucceeded = run.allSucceeded;
  fuzz::RequireModeUnchanged(before);
  std::fclose(in);
  // open_memstream settles the buffer pointer and size only at a flush or close, so this comes
  // before they are read. The buffer then belongs to the caller, who frees it.
  std::fclose(out);
  const std::string output(outBuffer, outSize);
  std::free(outBuffer);

  // The input's lines: LF ends one, a CR before it belongs to the ending,
  // the last may lack its LF.
  std::vector<std::string_view> lines = Split(input, '\n');
  if (lines.back().empty()) lines.pop_back();
  // The last line loses a CR only if the input ends with LF: "a\r" keeps it as part of its field.
  // With no lines both conditions are false before input.back() is reached.
  for (std::size_t k = 0; k + 1 < lines.size() || (k < lines.size() && input.back() == '\n'); ++k) {
    if (!lines[k].empty() && lines[k].back() == '\r') lines[k].remove_suffix(1);
  }
  std::vector<std::string_view> outputLines = Split(output, '\n');
  fuzz::Require(outputLines.back().empty(), "the output does not end with a line ending");
  outputLines.pop_back();
  fuzz::Require(outputLines.size() == lines.size(), "not one output line per input line");

  bool everySucceeded = true;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::vector<std::string_view> in = Split(lines[k], '\t');
    const std::vector<std::string_view> outFields = Split(outputLines[k], '\t');
    fuzz::Require(outFields.size() == (exact ? 6u : 5u),
                  "an output line has the wrong number of fields");
    for (std::size_t f = 0; f < 3; ++f) {
      // Fields missing from a short line must come out empty; those after the third are not
      // compared.
      fuzz::Require(outFields[f] == (f < in.size() ? in[f] : std::string_view()),
                    "a field is not echoed");
    }
    const bool succeeded = !outFields[3].empty();
    // True when exactly one of the two fields is filled: both empty compares false with false,
    // both filled true with true.
    fuzz::Require(succeeded != !outFields[4].empty(), "neither or both of result and message");
    // The 20 characters are 4 hex digits of sign and exponent and 16 of significand.
    if (exact)
      fuzz::Require(succeeded == (outFields[5].size() == 20),
                    "the exact bits do not go with the result");
    everySucceeded &= succeeded;
  }
  fuzz::Require(allSucceeded == everySucceeded, "the exit status does not match the lines");
  return 0;
}
