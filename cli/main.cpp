// SPDX-License-Identifier: MIT
// orvalis-cli: the calculator's conversions on the command line.
//
//   orvalis-cli [--decimal-mark C] [--exact] v Q dT
//   orvalis-cli [--decimal-mark C] [--exact] q V dT
//   orvalis-cli [--decimal-mark C] [--exact] dt Q V
//   orvalis-cli [--decimal-mark C] [--exact] --batch [FILE]
//
// Exit codes: 0 success, 1 a conversion failed, 2 usage error, 3 the output
// could not be written, 4 the input could not be read.

#include <QCommandLineParser>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "cli/batch.h"
#include "core/conversions.h"
#include "core/errors.h"
#include "core/exact_bits.h"
#include "generated/orvalis_version.h"
#include "platform/regional_settings.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitConversionFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitOutputFailed = 3;
constexpr int kExitInputFailed = 4;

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
         "\n"
         "Exit codes: 0 success, 1 a conversion failed, 2 usage error, 3 the output\n"
         "could not be written, 4 the input could not be read.";
}

void Print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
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
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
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
int UsageError(const QString& problem) {
  Print(stderr, std::string(kProgram) + ": " + problem.toStdString() + "\n");
  Print(stderr, std::string("Try '") + kProgram + " --help' for more information.\n");
  return kExitUsage;
}

// Qt names the program only when a QCoreApplication exists, which this
// program does without: the help names it here.
QString HelpText(const QCommandLineParser& parser) {
  return parser.helpText().replace(QStringLiteral("<executable_name>"),
                                   QString::fromLatin1(kProgram));
}

bool IsValidUtf8(const char* argument) {
  // Stateless: a sequence cut off at the end is an error too.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString decoded = decoder(QByteArrayView(argument));
  return !decoder.hasError();
}

}  // namespace

int main(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromStdString(Description()));
  // After the operation word everything is a number text, "-10" included.
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  const QCommandLineOption decimalMarkOption(
      "decimal-mark", "Read and write numbers with the character <C> as decimal mark.", "C");
  const QCommandLineOption exactOption(
      "exact", "Add the result's 80 bits as 20 hexadecimal digits after a tab.");
  const QCommandLineOption batchOption(
      "batch", "Convert the lines of FILE (after the options; \"-\" or none: standard input).");
  const QCommandLineOption helpOption(QStringList{"h", "help"}, "Show this help.");
  const QCommandLineOption versionOption("version", "Show the version.");
  parser.addOptions({decimalMarkOption, exactOption, batchOption, helpOption, versionOption});
  parser.addPositionalArgument("operation", QString::fromStdString(OperationWords()),
                               QString::fromStdString(ConversionSyntax() + " | --batch [FILE]"));

  if (!parser.parse(arguments)) return UsageError(parser.errorText());
  if (parser.isSet(helpOption)) return PrintAndClose(HelpText(parser).toStdString(), kExitSuccess);
  if (parser.isSet(versionOption)) {
    return PrintAndClose(std::string(kProgram) + " " + orvalis::kVersion + "\n", kExitSuccess);
  }

  // The positional arguments are the last ones on the command line; every
  // argument before them is an option or an option's value, which must be
  // text: a byte that is not UTF-8 would become U+FFFD, a mark nobody chose.
  const QStringList positional = parser.positionalArguments();
  for (int i = 1; i < argc - static_cast<int>(positional.size()); ++i) {
    if (!IsValidUtf8(argv[i])) return UsageError("an option or its value is not valid UTF-8");
  }

  orvalis::RefreshDecimalMark();
  char32_t decimalMark = orvalis::DecimalMark();
  if (parser.isSet(decimalMarkOption)) {
    const auto mark = parser.value(decimalMarkOption).toUcs4();
    if (mark.size() != 1) return UsageError("--decimal-mark takes exactly one character");
    decimalMark = static_cast<char32_t>(mark.front());
  }
  const bool exact = parser.isSet(exactOption);

  if (parser.isSet(batchOption)) {
    if (positional.size() > 1) return UsageError("--batch takes at most one FILE");
    // The file's name as the bytes given; "-" and none mean standard input.
    const bool fromStandardInput = positional.isEmpty() || positional[0] == "-";
    const std::string inputName = fromStandardInput ? "standard input" : argv[argc - 1];
    std::FILE* input = fromStandardInput ? stdin : std::fopen(argv[argc - 1], "rb");
    if (input == nullptr) return InputFailed(inputName, errno);
    const orvalis::BatchRun run = orvalis::RunBatch(input, stdout, decimalMark, exact);
    if (input != stdin) std::fclose(input);
    if (run.outputError != 0) return OutputFailed(run.outputError);
    if (run.inputError != 0) {
      const int code = PrintAndClose("", kExitInputFailed);
      return code == kExitInputFailed ? InputFailed(inputName, run.inputError) : code;
    }
    return PrintAndClose("", run.allSucceeded ? kExitSuccess : kExitConversionFailed);
  }

  if (positional.size() != 3) {
    return UsageError(positional.isEmpty() ? "no operation given"
                                           : "an operation takes exactly two numbers");
  }
  // The texts are taken from the command line as the bytes they are.
  const std::optional<orvalis::Quantity> quantity = orvalis::QuantityNamed(argv[argc - 3]);
  if (!quantity)
    return UsageError(QString::fromStdString(orvalis::UnknownOperation(argv[argc - 3])));
  const orvalis::ConversionOutcome outcome =
      orvalis::Convert(*quantity, argv[argc - 2], argv[argc - 1], decimalMark);
  if (outcome.error) {
    Print(stderr, orvalis::WithClosingPeriod(outcome.error->message) + "\n");
    return PrintAndClose("", kExitConversionFailed);
  }
  return PrintAndClose(
      outcome.text + (exact ? "\t" + orvalis::ExactBits(outcome.value) : std::string()) + "\n",
      kExitSuccess);
}
