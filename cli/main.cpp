// orvalis-cli: the calculator's conversions on the command line.
//
//   orvalis-cli [--decimal-mark C] [--exact] v Q dT
//   orvalis-cli [--decimal-mark C] [--exact] q V dT
//   orvalis-cli [--decimal-mark C] [--exact] dt Q V
//   orvalis-cli [--decimal-mark C] [--exact] --batch
//
// Exit codes: 0 success, 1 a conversion failed, 2 usage error.

#include <QCommandLineParser>
#include <QStringList>

#include <cstdio>
#include <string>
#include <string_view>

#include "batch.h"
#include "operations.h"
#include "regional_settings.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitConversionFailed = 1;
constexpr int kExitUsage = 2;

constexpr char kVersion[] = "1.1.0.0";

constexpr char kDescription[] =
    "Converts between the volume flow V [m3/hod], the heat power Q [kW] and the\n"
    "temperature difference dT [K] of a water circuit: V = Q * 3600 / (dT * 4186).\n"
    "\n"
    "  v Q dT     computes V from Q and dT\n"
    "  q V dT     computes Q from V and dT\n"
    "  dt Q V     computes dT from Q and V\n"
    "\n"
    "Numbers are read and written with the decimal mark of the regional settings\n"
    "(or --decimal-mark). Every argument after the operation is a number text,\n"
    "even one that begins with \"-\".\n"
    "\n"
    "--batch reads lines OP<TAB>TEXT1<TAB>TEXT2 from standard input and writes\n"
    "OP<TAB>TEXT1<TAB>TEXT2<TAB>RESULT<TAB>MESSAGE for each.\n"
    "\n"
    "Exit codes: 0 success, 1 a conversion failed, 2 usage error.";

void Print(std::FILE* stream, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stream);
}

int UsageError(const QString& problem, const QCommandLineParser& parser) {
  Print(stderr, "orvalis-cli: " + problem.toStdString() + "\n\n");
  Print(stderr, parser.helpText().toStdString());
  return kExitUsage;
}

}  // namespace

int main(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(kDescription));
  // After the operation word everything is a number text, "-10" included.
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  const QCommandLineOption decimalMarkOption(
      "decimal-mark", "Read and write numbers with the character <C> as decimal mark.", "C");
  const QCommandLineOption exactOption(
      "exact", "Add the result's 80 bits as 20 hexadecimal digits after a tab.");
  const QCommandLineOption batchOption("batch", "Convert the lines of standard input.");
  const QCommandLineOption helpOption(QStringList{"h", "help"}, "Show this help.");
  const QCommandLineOption versionOption("version", "Show the version.");
  parser.addOptions({decimalMarkOption, exactOption, batchOption, helpOption, versionOption});
  parser.addPositionalArgument("operation", "v, q or dt", "[v Q dT | q V dT | dt Q V]");

  if (!parser.parse(arguments)) return UsageError(parser.errorText(), parser);
  if (parser.isSet(helpOption)) {
    Print(stdout, parser.helpText().toStdString());
    return kExitSuccess;
  }
  if (parser.isSet(versionOption)) {
    Print(stdout, std::string("orvalis-cli ") + kVersion + "\n");
    return kExitSuccess;
  }

  orvalis::RefreshDecimalMark();
  char32_t decimalMark = orvalis::DecimalMark();
  if (parser.isSet(decimalMarkOption)) {
    const auto mark = parser.value(decimalMarkOption).toUcs4();
    if (mark.size() != 1) return UsageError("--decimal-mark takes exactly one character", parser);
    decimalMark = static_cast<char32_t>(mark.front());
  }
  const bool exact = parser.isSet(exactOption);
  const QStringList positional = parser.positionalArguments();

  if (parser.isSet(batchOption)) {
    if (!positional.isEmpty()) return UsageError("--batch takes no operation", parser);
    return orvalis::RunBatch(stdin, stdout, decimalMark, exact) ? kExitSuccess
                                                                : kExitConversionFailed;
  }

  if (positional.size() != 3) {
    return UsageError(positional.isEmpty() ? "no operation given"
                                           : "an operation takes exactly two numbers",
                      parser);
  }
  // The positional arguments are the last ones on the command line; the texts
  // are taken from there as the bytes they are.
  const orvalis::Operation* operation = orvalis::FindOperation(argv[argc - 3]);
  if (operation == nullptr) {
    return UsageError("unknown operation \"" + positional[0] + "\"; expected v, q or dt", parser);
  }
  const orvalis::Outcome outcome =
      orvalis::Run(*operation, argv[argc - 2], argv[argc - 1], decimalMark);
  if (!outcome.succeeded) {
    Print(stderr, outcome.message + "\n");
    return kExitConversionFailed;
  }
  Print(stdout, outcome.result + (exact ? "\t" + outcome.exact : std::string()) + "\n");
  return kExitSuccess;
}
