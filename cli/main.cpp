// SPDX-License-Identifier: MIT
// orvalis-cli: the calculator's conversions on the command line.
//
//   orvalis-cli [--decimal-mark C] [--exact] v Q dT
//   orvalis-cli [--decimal-mark C] [--exact] q V dT
//   orvalis-cli [--decimal-mark C] [--exact] dt Q V
//   orvalis-cli [--decimal-mark C] [--exact] --batch [FILE]
//
// The exit codes are in kExitCodes below, which the help prints.

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch.h"
#include "core/conversions.h"
#include "core/decimal_mark.h"
#include "core/errors.h"
#include "core/exact_bits.h"
#include "generated/orvalis_version.h"
#include "platform/regional_settings.h"
#include "platform/text_output.h"
#ifdef _WIN32
#include "core/unicode.h"
#endif

namespace {

// The exit codes, each the index of what the help says of it.
enum ExitCode : int {
  kExitSuccess,
  kExitConversionFailed,
  kExitUsage,
  kExitOutputFailed,
  kExitInputFailed,
};
constexpr std::array<std::string_view, 5> kExitCodes = {
    "success", "a conversion failed", "usage error", "the output could not be written",
    "the input could not be read"};
static_assert(kExitCodes.size() == kExitInputFailed + 1, "a meaning for every exit code");

// "Exit codes: 0 success, 1 ...", wrapped as the rest of the help is, at 79
// columns.
std::string ExitCodesText() {
  std::string sentence = "Exit codes:";
  for (std::size_t code = 0; code < kExitCodes.size(); ++code) {
    sentence +=
        (code == 0 ? " " : ", ") + std::to_string(code) + " " + std::string(kExitCodes[code]);
  }
  sentence += ".";
  constexpr std::size_t kWidth = 79;
  // Words split at spaces by hand: a string stream would link the C++
  // streams and locales into the Windows program, three times its size.
  std::string text, line;
  const std::string_view all(sentence);
  for (std::size_t at = 0; at < all.size();) {
    const std::size_t end = std::min(all.find(' ', at), all.size());
    const std::string_view word = all.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > kWidth) {
      text += line + "\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  return text + line;
}

constexpr char kProgram[] = "orvalis-cli";

std::string SymbolOf(orvalis::Quantity quantity) {
  return std::string(orvalis::ConversionOf(quantity).symbol);
}

// "v Q dT": the conversion's word and the quantities it is computed from.
std::string CallOf(const orvalis::Conversion& c) {
  return std::string(c.word) + " " + SymbolOf(c.first) + " " + SymbolOf(c.second);
}

// "  v Q dT     computes V from Q and dT", a line for each conversion.
std::string ConversionLines() {
  std::string lines;
  for (const orvalis::Conversion& c : orvalis::kConversions) {
    std::string call = CallOf(c);
    call.resize(std::max<std::size_t>(call.size() + 1, 11), ' ');
    lines += "  " + call + "computes " + std::string(c.symbol) + " from " + SymbolOf(c.first) +
             " and " + SymbolOf(c.second) + "\n";
  }
  return lines;
}

// "v Q dT | q V dT | dt Q V"
std::string ConversionSyntax() {
  std::string syntax;
  for (const orvalis::Conversion& c : orvalis::kConversions) {
    if (!syntax.empty()) syntax += " | ";
    syntax += CallOf(c);
  }
  return syntax;
}

// "v, q or dt (or V, Q, dT)"
std::string OperationWords() {
  std::string words, symbols;
  for (std::size_t i = 0; i < orvalis::kConversions.size(); ++i) {
    const orvalis::Conversion& c = orvalis::kConversions[i];
    if (i != 0) words += i + 1 == orvalis::kConversions.size() ? " or " : ", ";
    if (i != 0) symbols += ", ";
    words += c.word;
    symbols += c.symbol;
  }
  return words + " (or " + symbols + ")";
}

std::string Description() {
  return "Converts between the volume flow V [m3/hod], the heat power Q [kW] and the\n"
         "temperature difference dT [K] of a water circuit: V = Q * 3600 / (dT * 4186).\n"
         "\n" +
         ConversionLines() +
         "\n"
         "An operation is also named by its symbol as the window labels it: V, Q, dT.\n"
         "Numbers are read and written with the decimal mark of the regional settings\n"
         "(or --decimal-mark). Every argument after the operation is a number text,\n"
         "even one that begins with \"-\".\n"
         "\n"
         "--batch reads lines OP<TAB>TEXT1<TAB>TEXT2 from FILE (standard input when FILE\n"
         "is \"-\" or not given) and writes OP<TAB>TEXT1<TAB>TEXT2<TAB>RESULT<TAB>MESSAGE\n"
         "for each.\n"
         "\n" +
         ExitCodesText();
}

void Print(std::FILE* stream, std::string_view text) {
  orvalis::WriteText(text.data(), text.size(), stream);
}

// The output is the result: a write that fails must not end in success. Says
// what failed on standard error, where that still works.
int OutputFailed(int error) {
  Print(stderr, std::string(kProgram) +
                    ": cannot write to standard output: " + std::strerror(error) + "\n");
  return kExitOutputFailed;
}

// Writes `text` to standard output and closes it: `code` when all of it got
// out, kExitOutputFailed otherwise.
int PrintAndClose(std::string_view text, int code) {
  errno = 0;
  const bool written = orvalis::WriteText(text.data(), text.size(), stdout) == text.size();
  const int writeError = errno != 0 ? errno : EIO;
  errno = 0;
  const bool closed = std::fclose(stdout) == 0;
  const int closeError = errno != 0 ? errno : EIO;
  if (!written) return OutputFailed(writeError);
  if (!closed) return OutputFailed(closeError);
  return code;
}

// The input could not be opened or read: says which and why.
int InputFailed(const std::string& name, int error) {
  Print(stderr,
        std::string(kProgram) + ": cannot read " + name + ": " + std::strerror(error) + "\n");
  return kExitInputFailed;
}

// What is wrong, on one line, and where to read more.
int UsageError(const std::string& problem) {
  Print(stderr, std::string(kProgram) + ": " + problem + "\n");
  Print(stderr, std::string("Try '") + kProgram + " --help' for more information.\n");
  return kExitUsage;
}

std::string HelpText() {
  return std::string("Usage: ") + kProgram + " [options] " + ConversionSyntax() +
         " | --batch [FILE]\n" + Description() +
         "\n"
         "\n"
         "Options:\n"
         "  --decimal-mark <C>  Read and write numbers with the character <C> as decimal\n"
         "                      mark: not a digit, +, -, E, e, a space or a control\n"
         "                      character.\n"
         "  --exact             Add the result's 80 bits as 20 hexadecimal digits after a\n"
         "                      tab.\n"
         "  --batch             Convert the lines of FILE (after the options; \"-\" or\n"
         "                      none: standard input).\n"
         "  -h, --help          Show this help.\n"
         "  --version           Show the version.\n"
         "\n"
         "Arguments:\n"
         "  operation           " +
         OperationWords() + "\n";
}

// The batch's input: the file named `path` (UTF-8), opened for reading bytes.
std::FILE* OpenForReading(const std::string& path) {
#ifdef _WIN32
  return _wfopen(orvalis::WideFromUtf8(path).c_str(), L"rb");
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

int Run(const std::vector<std::string>& commandLine) {
  const orvalis::ArgumentsOrError parsed = orvalis::ParseArguments(commandLine);
  if (!parsed.arguments) return UsageError(parsed.error);
  const orvalis::Arguments& arguments = *parsed.arguments;
  if (arguments.help) return PrintAndClose(HelpText(), kExitSuccess);
  if (arguments.version) {
    return PrintAndClose(std::string(kProgram) + " " + orvalis::kVersion + "\n", kExitSuccess);
  }

  orvalis::RefreshDecimalMark();
  char32_t decimalMark = orvalis::DecimalMark();
  if (arguments.decimalMark) {
    const std::optional<char32_t> mark = orvalis::SingleCharacter(*arguments.decimalMark);
    if (!mark) return UsageError("--decimal-mark takes exactly one character");
    if (!orvalis::IsChoosableDecimalMark(*mark)) {
      return UsageError(
          "--decimal-mark takes no digit, '+', '-', 'E', 'e', space or control character");
    }
    decimalMark = *mark;
  }
  const bool exact = arguments.exact;
  const std::vector<std::string>& positional = arguments.positional;

  if (arguments.batch) {
    if (positional.size() > 1) return UsageError("--batch takes at most one FILE");
    // "-" and none mean standard input.
    const bool fromStandardInput = positional.empty() || positional[0] == "-";
    const std::string inputName = fromStandardInput ? "standard input" : positional[0];
    std::FILE* input = fromStandardInput ? stdin : OpenForReading(positional[0]);
    if (input == nullptr) return InputFailed(inputName, errno);
    const orvalis::BatchRun run =
        orvalis::RunBatch(input, stdout, decimalMark, exact, orvalis::WriteText);
    if (input != stdin) std::fclose(input);
    if (run.outputError != 0) return OutputFailed(run.outputError);
    if (run.inputError != 0) {
      const int code = PrintAndClose("", kExitInputFailed);
      return code == kExitInputFailed ? InputFailed(inputName, run.inputError) : code;
    }
    return PrintAndClose("", run.allSucceeded ? kExitSuccess : kExitConversionFailed);
  }

  if (positional.size() != 3) {
    return UsageError(positional.empty() ? "no operation given"
                                         : "an operation takes exactly two numbers");
  }
  // The texts are taken from the command line as the bytes they are.
  const std::optional<orvalis::Quantity> quantity = orvalis::QuantityNamed(positional[0]);
  if (!quantity) return UsageError(orvalis::UnknownOperation(positional[0]));
  const orvalis::ConversionOutcome outcome =
      orvalis::Convert(*quantity, positional[1], positional[2], decimalMark);
  if (outcome.error) {
    Print(stderr, orvalis::WithClosingPeriod(outcome.error->message) + "\n");
    return PrintAndClose("", kExitConversionFailed);
  }
  return PrintAndClose(
      outcome.text + (exact ? "\t" + orvalis::ExactBits(outcome.value) : std::string()) + "\n",
      kExitSuccess);
}

}  // namespace

#ifdef _WIN32
// The arguments as Unicode, handled as UTF-8 like every text of the core;
// standard input, output and error as bytes, so that LF stays LF.
int wmain(int argc, wchar_t* argv[]) {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::vector<std::string> commandLine;
  for (int i = 1; i < argc; ++i) commandLine.push_back(orvalis::Utf8FromWide(argv[i]));
  return Run(commandLine);
}
#else
int main(int argc, char* argv[]) { return Run(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
