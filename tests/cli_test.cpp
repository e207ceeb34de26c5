// SPDX-License-Identifier: MIT
// orvalis-cli as users run it: the built program, its arguments, standard
// input, and what it prints and returns.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/arguments.h"
#include "cli/batch.h"
#include "generated/orvalis_version.h"
#include "tests/known_conversions.h"
#include "tests/oracle/extended_oracle.h"
#include "tests/oracle/text_generator.h"

namespace {

namespace oracle = orvalis::oracle;
using orvalis::testing_data::KnownConversion;

struct Finished {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Where orvalis-cli's standard output goes: a file the test reads back, a
// file given by its path (/dev/full), or an open descriptor (a pipe).
struct Output {
  std::string path;
  int descriptor = -1;
};

// Runs orvalis-cli with `arguments`, `input` on standard input (or the file
// or directory at `inputPath`, when given) and the environment `locale` in
// LC_ALL (empty: no locale variables at all).
Finished RunCli(const std::vector<std::string>& arguments, const std::string& input = "",
                const std::string& locale = "", const Output& output = {},
                const std::string& inputPath = "") {
  char directory[] = "/tmp/orvalis-cli-test-XXXXXX";
  if (mkdtemp(directory) == nullptr) return {};
  const std::string base = directory;
  const std::string inPath = base + "/in", outPath = base + "/out", errPath = base + "/err";
  std::ofstream(inPath, std::ios::binary) << input;

  // Everything the child needs is made before it starts.
  std::vector<std::string> command;
#ifdef ORVALIS_CLI_EMULATOR
  // A program built for another processor runs under its emulator.
  const std::string emulator = ORVALIS_CLI_EMULATOR;
  for (std::size_t start = 0, end; start <= emulator.size(); start = end + 1) {
    end = emulator.find(';', start);
    if (end == std::string::npos) end = emulator.size();
    command.push_back(emulator.substr(start, end - start));
  }
#endif
  command.push_back(ORVALIS_CLI);
  command.insert(command.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& part : command) argv.push_back(part.data());
  argv.push_back(nullptr);
  std::string localeVariable = "LC_ALL=" + locale;
  std::vector<char*> environment;
  if (!locale.empty()) environment.push_back(localeVariable.data());
  environment.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, (inputPath.empty() ? inPath : inputPath).c_str(),
                                   O_RDONLY, 0);
  if (output.descriptor >= 0) {
    posix_spawn_file_actions_adddup2(&files, output.descriptor, 1);
  } else {
    const std::string& path = output.path.empty() ? outPath : output.path;
    posix_spawn_file_actions_addopen(&files, 1, path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return {};
  int status = 0;
  waitpid(child, &status, 0);
  Finished finished{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                    ReadFile(outPath), ReadFile(errPath)};
  std::remove(inPath.c_str());
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  rmdir(directory);
  return finished;
}

// --- Reading the command line. --------------------------------------------------

// One well-formed UTF-8 character, and nothing that only looks like one.
TEST(Arguments, DecimalMarkIsOneWellFormedCharacter) {
  EXPECT_EQ(orvalis::SingleCharacter(","), U',');
  EXPECT_EQ(orvalis::SingleCharacter("\xD9\xAB"), U'\u066B');  // Arabic decimal separator
  EXPECT_EQ(orvalis::SingleCharacter("\xF0\x9F\x94\xA5"), U'\U0001F525');  // beyond 16 bits
  for (const std::string& refused :
       {std::string(""), std::string(",,"), std::string("\xC0\xAC"), std::string("\xED\xA0\x80"),
        std::string("\xF4\x90\x80\x80"), std::string("\xD9"), std::string("\x80")}) {
    EXPECT_EQ(orvalis::SingleCharacter(refused), std::nullopt) << testing::PrintToString(refused);
  }
}

// Options come first; the first argument that is none, and all after it,
// are positional whatever they look like.
TEST(Arguments, OptionsThenPositionalAsGiven) {
  const auto parsed =
      orvalis::ParseArguments({"--exact", "--decimal-mark=,", "v", "-10", "--batch"});
  ASSERT_TRUE(parsed.arguments.has_value()) << parsed.error;
  EXPECT_TRUE(parsed.arguments->exact);
  EXPECT_FALSE(parsed.arguments->batch);
  EXPECT_EQ(parsed.arguments->decimalMark, ",");
  EXPECT_EQ(parsed.arguments->positional, (std::vector<std::string>{"v", "-10", "--batch"}));

  const auto afterDashes = orvalis::ParseArguments({"--batch", "--", "--help"});
  ASSERT_TRUE(afterDashes.arguments.has_value());
  EXPECT_FALSE(afterDashes.arguments->help);
  EXPECT_EQ(afterDashes.arguments->positional, (std::vector<std::string>{"--help"}));

  EXPECT_EQ(orvalis::ParseArguments({"--batch", "-"}).arguments->positional,
            (std::vector<std::string>{"-"}));
  EXPECT_EQ(orvalis::ParseArguments({"--no-such-option"}).error,
            "Unknown option 'no-such-option'.");
  EXPECT_EQ(orvalis::ParseArguments({"--decimal-mark"}).error,
            "Missing value after '--decimal-mark'.");
}

// --- One conversion per run. ---------------------------------------------------

struct SingleCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;
  std::string out;
  std::string err;
  friend void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.name; }
};

class OneConversion : public testing::TestWithParam<SingleCase> {};

TEST_P(OneConversion, PrintsAndExits) {
  const Finished finished = RunCli(GetParam().arguments);
  EXPECT_EQ(finished.exitCode, GetParam().exitCode);
  EXPECT_EQ(finished.out, GetParam().out);
  EXPECT_EQ(finished.err, GetParam().err);
}

const std::vector<std::string> kComma = {"--decimal-mark", ","};
std::vector<std::string> Comma(std::vector<std::string> rest) {
  rest.insert(rest.begin(), kComma.begin(), kComma.end());
  return rest;
}

INSTANTIATE_TEST_SUITE_P(
    HeatTransport, OneConversion,
    testing::Values(
        SingleCase{"NegativeText", Comma({"v", "-10", "10"}), 0, "-0,86000955566173\n", ""},
        SingleCase{"TextLikeAnOption", Comma({"v", "--exact", "1"}), 1, "",
                   "'--exact' is not a valid floating point value.\n"},
        SingleCase{
            "FullStopMark", {"--decimal-mark", ".", "q", "2.5", "20"}, 0, "58.1388888888889\n", ""},
        SingleCase{"Exact", Comma({"--exact", "v", "1", "1"}), 0,
                   // 3600 / 4186 rounded to 64 bits: DC299613D08AF26C · 2^-64.
                   "0,86000955566173\t3FFEDC299613D08AF26C\n", ""},
        SingleCase{"ExactOnFailure", Comma({"--exact", "v", "5", "0"}), 1, "",
                   "Floating point division by zero.\n"},
        SingleCase{"Version",
                   {"--version"},
                   0,
                   std::string("orvalis-cli ") + orvalis::kVersion + "\n",
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every known conversion as one run: the result on standard output, or the
// message with the error box's closing period on standard error.
class KnownAsArguments : public testing::TestWithParam<KnownConversion> {};

TEST_P(KnownAsArguments, PrintsAndExits) {
  const KnownConversion& c = GetParam();
  const Finished finished = RunCli(Comma({c.word, c.first, c.second}));
  EXPECT_EQ(finished.exitCode, c.fails() ? 1 : 0);
  EXPECT_EQ(finished.out, c.fails() ? "" : c.outcome + "\n");
  EXPECT_EQ(finished.err, c.fails() ? c.outcome + ".\n" : "");
}

INSTANTIATE_TEST_SUITE_P(HeatTransport, KnownAsArguments,
                         testing::ValuesIn(orvalis::testing_data::KnownConversions()),
                         [](const auto& info) { return info.param.name; });

// A usage error says what is wrong on one line and where to read more on a
// second, with nothing on standard output.
TEST(OrvalisCli, UsageErrorsExitTwo) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{},
                                             {"v", "1"},
                                             {"v", "1", "2", "3"},
                                             {"x", "1", "2"},
                                             {"DT", "1", "2"},
                                             {"--decimal-mark", ",,", "v", "1", "2"},
                                             {"--decimal-mark", "", "v", "1", "2"},
                                             // Marks a result would read back or split with.
                                             {"--decimal-mark", "0", "v", "105", "20"},
                                             {"--decimal-mark", "E", "v", "1E5", "2"},
                                             {"--decimal-mark=-", "v", "1", "2"},
                                             {"--decimal-mark", "\t", "--batch"},
                                             {"--decimal-mark"},
                                             {"--no-such-option", "v", "1", "2"},
                                             {"--batch", "v", "1", "2"},
                                             {"--batch", "a.tsv", "b.tsv"},
                                             // Not UTF-8: no character at all.
                                             {"--decimal-mark", "\xFF", "v", "1", "2"},
                                             {"--decimal-mark=\xC3", "v", "1", "2"},
                                             // U+0400's overlong form, no UTF-8.
                                             {"--decimal-mark", "\xE0\x90\x80", "v", "1", "2"},
                                             {"--decimal-mark", "\xED\xA0\x80", "v", "1", "2"}}) {
    const Finished finished = RunCli(arguments);
    EXPECT_EQ(finished.exitCode, 2) << testing::PrintToString(arguments);
    EXPECT_EQ(finished.out, "");
    const std::size_t firstLineEnd = finished.err.find('\n');
    ASSERT_NE(firstLineEnd, std::string::npos) << finished.err;
    EXPECT_EQ(finished.err.substr(0, 13), "orvalis-cli: ") << finished.err;
    EXPECT_EQ(finished.err.substr(firstLineEnd + 1),
              "Try 'orvalis-cli --help' for more information.\n");
  }
}

TEST(OrvalisCli, UnknownOperationNamesTheWordsItTakes) {
  EXPECT_EQ(RunCli({"x", "1", "2"}).err,
            "orvalis-cli: unknown operation 'x'; expected v, q or dt\n"
            "Try 'orvalis-cli --help' for more information.\n");
}

// The window's labels name the quantities V, Q and dT: typed so, they name
// the same conversions as v, q and dt.
TEST(OrvalisCli, SymbolsAsTheWindowLabelsThem) {
  for (const auto& [word, symbol] :
       std::vector<std::pair<std::string, std::string>>{{"v", "V"}, {"q", "Q"}, {"dt", "dT"}}) {
    const Finished byWord = RunCli(Comma({word, "100", "20"}));
    const Finished bySymbol = RunCli(Comma({symbol, "100", "20"}));
    EXPECT_EQ(bySymbol.exitCode, 0) << symbol;
    EXPECT_EQ(bySymbol.out, byWord.out) << symbol;
  }
}

TEST(OrvalisCli, HelpGoesToStandardOutputAndNamesTheProgram) {
  const Finished finished = RunCli({"--help"});
  EXPECT_EQ(finished.exitCode, 0);
  EXPECT_EQ(finished.out.rfind("Usage: orvalis-cli [options]", 0), 0u) << finished.out;
  EXPECT_NE(finished.out.find("--decimal-mark"), std::string::npos);
  EXPECT_EQ(finished.err, "");
}

TEST(OrvalisCli, InvalidUtf8TextIsQuotedByteForByte) {
  const Finished finished = RunCli(Comma({"v", "1\xFF\xFE", "1"}));
  EXPECT_EQ(finished.exitCode, 1);
  EXPECT_EQ(finished.err, "'1\xFF\xFE' is not a valid floating point value.\n");
}

// --- Output that cannot be written. -------------------------------------------

// A full disk: every way of writing ends with exit code 3 and one line that
// names the problem, never with success.
TEST(OrvalisCli, FullDeviceExitsThree) {
  const std::string batchInput = "v\t10\t10\nq\t2,5\t20\n";
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--help"}, {"--version"}, Comma({"v", "10", "10"}), Comma({"--batch"})}) {
    const Finished finished = RunCli(arguments, batchInput, "", Output{"/dev/full"});
    EXPECT_EQ(finished.exitCode, 3) << testing::PrintToString(arguments);
    EXPECT_EQ(finished.err,
              "orvalis-cli: cannot write to standard output: No space left on device\n");
  }
}

// A reader that has gone away, where SIGPIPE is ignored (as some parents and
// language runtimes leave it): the batch stops at once instead of reading on.
TEST(OrvalisCli, ClosedPipeStopsTheBatch) {
  std::string input;
  for (int k = 0; k < 200000; ++k) input += "q\t1\t10\n";
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  close(pipeEnds[0]);
  // An ignored signal stays ignored in the program the child runs.
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  const Finished finished = RunCli(Comma({"--batch"}), input, "", Output{"", pipeEnds[1]});
  sigaction(SIGPIPE, &previous, nullptr);
  close(pipeEnds[1]);
  EXPECT_EQ(finished.exitCode, 3);
  EXPECT_EQ(finished.err, "orvalis-cli: cannot write to standard output: Broken pipe\n");
}

// --- Streams that fail on demand, for the batch loop itself. ------------------

// A stream of `text` that counts what is read from it and fails with
// `readError` once `failAfter` bytes are read (never, by default); written
// to, it fails with ENOSPC.
struct FailingStream {
  std::string text;
  std::size_t failAfter = std::string::npos;
  int readError = EIO;
  std::size_t read = 0;

  std::FILE* Open() {
    cookie_io_functions_t functions{};
    functions.read = [](void* self, char* buffer, std::size_t size) -> ssize_t {
      auto* stream = static_cast<FailingStream*>(self);
      if (stream->read >= stream->failAfter) {
        errno = stream->readError;
        return -1;
      }
      const std::size_t limit = std::min(stream->text.size(), stream->failAfter);
      const std::size_t count = std::min(size, limit - stream->read);
      std::memcpy(buffer, stream->text.data() + stream->read, count);
      stream->read += count;
      return static_cast<ssize_t>(count);
    };
    functions.write = [](void*, const char*, std::size_t) -> ssize_t {
      errno = ENOSPC;
      return -1;
    };
    return fopencookie(this, "r+", functions);
  }
};

// The output fails at its first write: the batch stops there instead of
// reading the rest of 21 MB of input.
TEST(RunBatch, StopsReadingOnceTheOutputFails) {
  FailingStream input;
  for (int k = 0; k < 3000000; ++k) input.text += "q\t1\t10\n";
  FailingStream output;
  std::FILE* in = input.Open();
  std::FILE* out = output.Open();
  const orvalis::BatchRun run = orvalis::RunBatch(in, out, U',', false);
  std::fclose(in);
  std::fclose(out);
  EXPECT_EQ(run.outputError, ENOSPC);
  EXPECT_EQ(run.inputError, 0);
  EXPECT_LE(input.read, std::size_t{256} << 10) << "of " << input.text.size();
}

// Reading fails in the middle of a line: the whole lines before are written,
// the cut line is not, and the reason is kept for exit code 4.
TEST(RunBatch, ReadFailureKeepsTheWholeLinesAndDropsTheCutOne) {
  FailingStream input{"v\t10\t10\nq\t2,5\t20\nv\t5\t0"};
  input.failAfter = input.text.find("20\n") + 1;  // "q\t2,5\t2" and then the error
  std::FILE* in = input.Open();
  char* written = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&written, &size);
  const orvalis::BatchRun run = orvalis::RunBatch(in, out, U',', false);
  std::fclose(in);
  std::fclose(out);
  EXPECT_EQ(run.inputError, EIO);
  EXPECT_EQ(run.outputError, 0);
  EXPECT_EQ(std::string(written, size), "v\t10\t10\t0,86000955566173\t\n");
  std::free(written);
}

TEST(OrvalisCli, HelpNamesTheOutputAndInputErrorCodes) {
  const Finished finished = RunCli({"--help"});
  EXPECT_NE(finished.out.find("3 the output"), std::string::npos) << finished.out;
  EXPECT_NE(finished.out.find("4 the input"), std::string::npos) << finished.out;
}

// --- Input that cannot be read. ------------------------------------------------

// A directory on standard input, or a file that is not there: one line that
// names the input and the reason, nothing on standard output, exit code 4.
TEST(OrvalisCli, UnreadableInputExitsFour) {
  const Finished directory = RunCli(Comma({"--batch"}), "", "", {}, "/");
  EXPECT_EQ(directory.exitCode, 4);
  EXPECT_EQ(directory.out, "");
  EXPECT_EQ(directory.err, "orvalis-cli: cannot read standard input: Is a directory\n");

  const Finished missing = RunCli(Comma({"--batch", "/nonexistent/lines.tsv"}));
  EXPECT_EQ(missing.exitCode, 4);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err,
            "orvalis-cli: cannot read /nonexistent/lines.tsv: No such file or directory\n");

  const Finished directoryByName = RunCli(Comma({"--batch", "/"}));
  EXPECT_EQ(directoryByName.exitCode, 4);
  EXPECT_EQ(directoryByName.err, "orvalis-cli: cannot read /: Is a directory\n");
}

// --- The decimal mark of the regional settings. ------------------------------

struct LocaleCase {
  const char* name;
  std::string locale;
  std::vector<std::string> arguments;
  std::string out;
  friend void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }
};

class RegionalMark : public testing::TestWithParam<LocaleCase> {};

TEST_P(RegionalMark, ReadsAndWrites) {
  const Finished finished = RunCli(GetParam().arguments, "", GetParam().locale);
  EXPECT_EQ(finished.out, GetParam().out);
  EXPECT_EQ(finished.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Locales, RegionalMark,
    testing::Values(LocaleCase{"Czech", "cs_CZ.UTF-8", {"q", "2,5", "20"}, "58,1388888888889\n"},
                    LocaleCase{"English", "en_US.UTF-8", {"q", "2.5", "20"}, "58.1388888888889\n"},
                    LocaleCase{"NoLocale", "", {"q", "2.5", "20"}, "58.1388888888889\n"},
                    // Arabic in Egypt writes U+066B ARABIC DECIMAL SEPARATOR.
                    LocaleCase{"ArabicSeparator",
                               "ar_EG.UTF-8",
                               {"q",
                                "2\xD9\xAB"
                                "5",
                                "20"},
                               "58\xD9\xAB"
                               "1388888888889\n"},
                    LocaleCase{"OptionOverridesLocale",
                               "cs_CZ.UTF-8",
                               {"--decimal-mark", ".", "q", "2.5", "20"},
                               "58.1388888888889\n"},
                    LocaleCase{"NonAsciiOption",
                               "C",
                               {"--decimal-mark", "\xD9\xAB", "q",
                                "2\xD9\xAB"
                                "5",
                                "20"},
                               "58\xD9\xAB"
                               "1388888888889\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Batch mode. ----------------------------------------------------------------

// A FILE argument, and "-" for standard input, read as standard input is.
TEST(Batch, ReadsTheFileGivenOrStandardInputForDash) {
  const std::string lines = "v\t100\t20\nx\t1\t2\ndT\t10\t1";
  const Finished fromInput = RunCli(Comma({"--batch"}), lines);
  ASSERT_EQ(fromInput.exitCode, 1);
  EXPECT_EQ(RunCli(Comma({"--batch", "-"}), lines).out, fromInput.out);

  char path[] = "/tmp/orvalis-cli-lines-XXXXXX";
  const int descriptor = mkstemp(path);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(write(descriptor, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  close(descriptor);
  const Finished fromFile = RunCli(Comma({"--batch", path}), "ignored\n");
  std::remove(path);
  EXPECT_EQ(fromFile.exitCode, 1);
  EXPECT_EQ(fromFile.out, fromInput.out);
  EXPECT_EQ(fromFile.err, "");
}

TEST(Batch, OneOutputLinePerInputLineInOrder) {
  const Finished finished = RunCli(Comma({"--batch"}),
                                   "v\t10\t10\n"
                                   "q\t2,5\t20\n"
                                   "dt\t10\t1\n");
  EXPECT_EQ(finished.exitCode, 0);
  EXPECT_EQ(finished.out,
            "v\t10\t10\t0,86000955566173\t\n"
            "q\t2,5\t20\t58,1388888888889\t\n"
            "dt\t10\t1\t8,6000955566173\t\n");
  EXPECT_EQ(finished.err, "");
}

// Every known conversion, as one batch.
TEST(Batch, KnownConversions) {
  std::string input, expected;
  bool allSucceed = true;
  for (const KnownConversion& c : orvalis::testing_data::KnownConversions()) {
    const std::string line = c.word + "\t" + c.first + "\t" + c.second;
    input += line + "\n";
    expected += line + (c.fails() ? "\t\t" + c.outcome + ".\n" : "\t" + c.outcome + "\t\n");
    allSucceed &= !c.fails();
  }
  const Finished finished = RunCli(Comma({"--batch"}), input);
  EXPECT_EQ(finished.out, expected);
  EXPECT_EQ(finished.exitCode, allSucceed ? 0 : 1);
}

TEST(Batch, FailuresCarryTheMessageAndTheRunGoesOn) {
  const Finished finished = RunCli(Comma({"--batch"}),
                                   "v\t5\t0\n"
                                   "x\t1\t2\n"
                                   "v\t1\n"
                                   "\n"
                                   "v\t1\t2\t3\n"
                                   "q\t-1\t1\n");
  EXPECT_EQ(finished.exitCode, 1);
  EXPECT_EQ(finished.out,
            "v\t5\t0\t\tFloating point division by zero.\n"
            "x\t1\t2\t\tunknown operation 'x'; expected v, q or dt\n"
            "v\t1\t\t\texpected 3 tab-separated fields (OP, TEXT1, TEXT2), found 2\n"
            "\t\t\t\texpected 3 tab-separated fields (OP, TEXT1, TEXT2), found 1\n"
            "v\t1\t2\t\texpected 3 tab-separated fields (OP, TEXT1, TEXT2), found 4\n"
            "q\t-1\t1\t-1,16277777777778\t\n");
}

// Line endings, the last line, empty input, the exact bits and texts that are
// no UTF-8: each the whole output, its exit code and nothing on standard error.
struct BatchCase {
  const char* name;
  std::vector<std::string> options;
  std::string input;
  std::string out;
  int exitCode;
  friend void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }
};

class BatchLines : public testing::TestWithParam<BatchCase> {};

TEST_P(BatchLines, WholeOutputAndExitCode) {
  const BatchCase& c = GetParam();
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.begin(), "--batch");
  const Finished finished = RunCli(Comma(arguments), c.input);
  EXPECT_EQ(finished.out, c.out);
  EXPECT_EQ(finished.exitCode, c.exitCode);
  EXPECT_EQ(finished.err, "");
}

const std::string kStrange = std::string("1\0\xFF '\"", 6);

INSTANTIATE_TEST_SUITE_P(
    Batch, BatchLines,
    testing::Values(BatchCase{"CrBeforeLfBelongsToLineEnding",
                              {},
                              "v\t1\t1\r\nv\t1\t1\r\r\n",
                              "v\t1\t1\t0,86000955566173\t\n"
                              "v\t1\t1\r\t\t'1\r' is not a valid floating point value.\n",
                              1},
                    BatchCase{"LastLineWithoutLf",
                              {},
                              "v\t1\t1\nq\t1\t10",
                              "v\t1\t1\t0,86000955566173\t\nq\t1\t10\t11,6277777777778\t\n",
                              0},
                    BatchCase{"LastLineWithoutLfKeepsItsCr",
                              {},
                              "v\t1\t1\r",
                              "v\t1\t1\r\t\t'1\r' is not a valid floating point value.\n",
                              1},
                    BatchCase{"EmptyInputSucceeds", {}, "", "", 0},
                    BatchCase{"ExactAddsSixthField",
                              {"--exact"},
                              "v\t1\t1\nv\t0\t0\n",
                              "v\t1\t1\t0,86000955566173\t\t3FFEDC299613D08AF26C\n"
                              "v\t0\t0\t\tInvalid floating point operation.\t\n",
                              1},
                    BatchCase{"TextsPassThroughByteForByte",
                              {},
                              "q\t" + kStrange + "\t1\n",
                              "q\t" + kStrange + "\t1\t\t'" + kStrange +
                                  "' is not a valid floating point value.\n",
                              1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Batch, LinesLongerThanTheReadBuffer) {
  // 300000 zeros after the mark, then a one: 1E-300000 is below every
  // magnitude, and the line spans several reads.
  const std::string tiny = "0," + std::string(300000, '0') + "1";
  const std::string longText(200000, '7');
  const Finished finished =
      RunCli(Comma({"--batch"}), "q\t" + tiny + "\t1\nv\t" + longText + "x\t1\nv\t1\t1\n");
  EXPECT_EQ(finished.out, "q\t" + tiny + "\t1\t0\t\n" + "v\t" + longText + "x\t1\t\t'" + longText +
                              "x' is not a valid floating point value.\n" +
                              "v\t1\t1\t0,86000955566173\t\n");
}

TEST(Batch, ManyLinesKeepTheirOrder) {
  std::string input, expected;
  for (int k = 0; k < 20000; ++k) {
    const std::string line = k % 2 == 0 ? "q\t1\t10" : "v\t5\t0";
    input += line + "\n";
    expected +=
        line + (k % 2 == 0 ? "\t11,6277777777778\t\n" : "\t\tFloating point division by zero.\n");
  }
  const Finished finished = RunCli(Comma({"--batch"}), input);
  EXPECT_EQ(finished.out, expected);
  EXPECT_EQ(finished.exitCode, 1);
}

// Thousands of generated lines through --batch --exact, each compared with
// the MPFR model: result text, message and every bit.
TEST(Batch, AgreesWithModelOnGeneratedLines) {
  oracle::TextGenerator generator(1117);
  const char* const words[] = {"v", "q", "dt"};
  std::string input, expected;
  const auto text = [&] {
    std::string t;
    do t = generator.Mixed();
    while (t.find('\t') != std::string::npos);
    return t;
  };
  for (int k = 0; k < 6000; ++k) {
    const std::string word = words[k % 3], first = text(), second = text();
    input += word + "\t" + first + "\t" + second + "\n";
    const oracle::ModelOutcome outcome = oracle::ModelConvert(word, first, second, ',');
    expected += word + "\t" + first + "\t" + second + "\t";
    if (outcome.value) {
      std::string bits = oracle::ToString(*outcome.value);
      bits.erase(4, 1);  // "3FFB CCCC…" to "3FFBCCCC…"
      expected += oracle::ModelFormat(*outcome.value, ',') + "\t\t" + bits + "\n";
    } else {
      expected += "\t" + outcome.message + ".\t\n";
    }
  }
  const Finished finished = RunCli(Comma({"--batch", "--exact"}), input);
  std::istringstream actualLines(finished.out), expectedLines(expected);
  std::string actualLine, expectedLine;
  int line = 0;
  while (std::getline(expectedLines, expectedLine)) {
    ++line;
    ASSERT_TRUE(std::getline(actualLines, actualLine)) << "missing line " << line;
    ASSERT_EQ(actualLine, expectedLine) << "line " << line;
  }
  EXPECT_FALSE(std::getline(actualLines, actualLine)) << "extra output";
}

}  // namespace
