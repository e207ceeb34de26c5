// SPDX-License-Identifier: MIT
// What the Calc add-in does without LibreOffice, natively and under Wine as
// the Windows library runs it: the member a call's type name is for, what a
// cell hands the window to read, what a function gives back, the shape of a
// result over ranges, the decimal mark from the formatter's text, and the
// Function Wizard's texts. The results are the known conversions' texts, the
// doubles nearest to them as strtod reads them.
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "calc/add_in.h"
#include "design/utf16.h"
#include "tests/known_conversions.h"

namespace orvalis::calc {
namespace {

using design::SheetLanguage;

Cell Number(double value) { return {Cell::Kind::kNumber, value, {}}; }
Cell Text(std::u16string_view text) { return {Cell::Kind::kText, 0, text}; }
const Cell kEmpty{};
const Cell kOther{Cell::Kind::kOther, 0, {}};

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// The error code a number answer carries, or 0 for a number.
std::uint32_t ErrorOf(double answer) {
  if (!std::isnan(answer)) return 0;
  EXPECT_EQ(Bits(answer) & 0xFFFFFFFF00000000, 0x7FF8000000000000) << std::hex << Bits(answer);
  return static_cast<std::uint32_t>(Bits(answer));
}

// --- Which member ---------------------------------------------------------------

TEST(MemberOf, NamesAsTheDispatchGivesThem) {
  const struct {
    std::u16string_view typeName;
    Member member;
  } cases[] = {
      {u"cz.orvalis.calc.XOrvalis::v", Member::kV},
      {u"cz.orvalis.calc.XOrvalis::dt", Member::kDT},
      {u"com.sun.star.uno.XInterface::queryInterface", Member::kQueryInterface},
      {u"com.sun.star.sheet.XAddIn::getDisplayArgumentName", Member::kGetDisplayArgumentName},
      // Reached through an interface that inherits it.
      {u"com.sun.star.lang.XLocalizable::setLocale:@0,3:com.sun.star.sheet.XAddIn",
       Member::kSetLocale},
      {u"com.sun.star.uno.XInterface::release:@2,1:cz.orvalis.calc.XOrvalis", Member::kRelease},
      {u"com.sun.star.lang.XEventListener::disposing:@1,1:com.sun.star.util.XChangesListener",
       Member::kDisposing},
      // Not ours: a name of another interface, one letter more, no member.
      {u"com.sun.star.sheet.XVolatileResult::addResultListener", Member::kUnknown},
      {u"cz.orvalis.calc.XOrvalis::vv", Member::kUnknown},
      {u"cz.orvalis.calc.XOrvalis", Member::kUnknown},
      {u"", Member::kUnknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MemberOf(c.typeName), c.member) << design::Utf8FromUtf16(c.typeName);
  }
}

TEST(MemberOf, FunctionsAreTheirQuantities) {
  EXPECT_EQ(FunctionOf(Member::kV), Quantity::kV);
  EXPECT_EQ(FunctionOf(Member::kQ), Quantity::kQ);
  EXPECT_EQ(FunctionOf(Member::kDT), Quantity::kDT);
  EXPECT_EQ(FunctionOf(Member::kGetLocale), std::nullopt);
}

TEST(Answers, XInterfaceAndItsOwnOnly) {
  EXPECT_TRUE(Answers(kAddInInterfaces, u"com.sun.star.uno.XInterface"));
  EXPECT_TRUE(Answers(kAddInInterfaces, u"com.sun.star.sheet.XAddIn"));
  EXPECT_TRUE(Answers(kAddInInterfaces, u"cz.orvalis.calc.XOrvalis"));
  EXPECT_FALSE(Answers(kAddInInterfaces, u"com.sun.star.lang.XSingleComponentFactory"));
  EXPECT_FALSE(Answers(kFactoryInterfaces, u"cz.orvalis.calc.XOrvalis"));
  EXPECT_FALSE(Answers(kListenerInterfaces, u"com.sun.star.sheet.XAddIn"));
}

// --- What a cell hands over -------------------------------------------------------

TEST(ArgumentText, NumberIsItsShortestTextWithTheMark) {
  const struct {
    double number;
    std::string text;
  } cases[] = {
      {12.5, "12,5"},
      {0.1, "0,1"},
      {1.0 / 3, "0,3333333333333333"},
      {-0.0, "-0"},
      {100, "100"},
      {1e21, "1e+21"},
      {1e-7, "1e-07"},
      {123456789012345680.0, "123456789012345680"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1,7976931348623157e+308"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArgumentText(Number(c.number), U','), c.text) << c.text;
    // Each reads back as its double.
    std::string plain = c.text;
    for (char& ch : plain) ch = ch == ',' ? '.' : ch;
    EXPECT_EQ(Bits(std::strtod(plain.c_str(), nullptr)), Bits(c.number)) << c.text;
  }
}

TEST(ArgumentText, MarkOfTwoBytes) {
  // U+066B ARABIC DECIMAL SEPARATOR is D9 AB in UTF-8.
  EXPECT_EQ(ArgumentText(Number(12.5), U'\u066B'), "12\xD9\xAB" "5");
}

TEST(ArgumentText, TextAsItIsEmptyAsZeroOtherAsNothing) {
  EXPECT_EQ(ArgumentText(Text(u"2,5 "), U','), "2,5 ");
  // A character of two UTF-16 units, U+1F600, is four bytes of UTF-8.
  EXPECT_EQ(ArgumentText(Text(u"x\U0001F600"), U','), "x\xF0\x9F\x98\x80");
  EXPECT_EQ(ArgumentText(kEmpty, U','), "0");
  // An empty cell of a range arrives as an empty text.
  EXPECT_EQ(ArgumentText(Text(u""), U','), "0");
  EXPECT_EQ(ArgumentText(kOther, U','), std::nullopt);
}

// --- What a function gives ----------------------------------------------------

class KnownInCalc : public testing::TestWithParam<testing_data::KnownConversion> {};

// The number nearest to the known result; #NUM! where no double holds it.
double ExpectedNumber(const std::string& result) {
  std::string plain = result;
  for (char& c : plain) c = c == ',' ? '.' : c;
  const double number = std::strtod(plain.c_str(), nullptr);
  return std::isinf(number) ? ErrorValue(kIllegalFPOperation) : number;
}

std::uint32_t ExpectedError(const std::string& kind) {
  if (kind == "EConvertError") return kNoValue;
  if (kind == "EZeroDivide") return kDivisionByZero;
  if (kind == "EInvalidOp" || kind == "EOverflow") return kIllegalFPOperation;
  ADD_FAILURE() << "unknown kind " << kind;
  return 0;
}

TEST_P(KnownInCalc, TextCells) {
  const testing_data::KnownConversion& c = GetParam();
  const Quantity quantity = *QuantityNamed(c.word);
  const std::u16string first = design::Utf16FromUtf8(c.first);
  const std::u16string second = design::Utf16FromUtf8(c.second);
  const double number = NumberAnswer(quantity, Text(first), Text(second), U',');
  const std::u16string text = TextAnswer(quantity, Text(first), Text(second), U',');
  if (c.fails()) {
    EXPECT_EQ(ErrorOf(number), ExpectedError(c.errorKind));
    EXPECT_EQ(design::Utf8FromUtf16(text), c.outcome + ".");
  } else {
    EXPECT_EQ(Bits(number), Bits(ExpectedNumber(c.outcome)));
    EXPECT_EQ(design::Utf8FromUtf16(text), c.outcome);
  }
}

INSTANTIATE_TEST_SUITE_P(HeatTransport, KnownInCalc,
                         testing::ValuesIn(testing_data::KnownConversions()),
                         [](const auto& info) { return info.param.name; });

// The value of a text a user would type into a number cell, where a double
// holds it.
std::optional<double> NumberCellValue(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789,+-Ee") != std::string::npos) {
    return std::nullopt;
  }
  std::string plain = text;
  for (char& ch : plain) ch = ch == ',' ? '.' : ch;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(plain.c_str(), &end);
  if (*end != '\0' || errno == ERANGE) return std::nullopt;
  return value;
}

// The known conversions whose texts number cells can hold.
std::vector<testing_data::KnownConversion> NumberCellRows() {
  std::vector<testing_data::KnownConversion> rows;
  for (const auto& row : testing_data::KnownConversions()) {
    if (NumberCellValue(row.first) && NumberCellValue(row.second)) rows.push_back(row);
  }
  return rows;
}

class KnownInNumberCells : public testing::TestWithParam<testing_data::KnownConversion> {};

// A number cell gives what the text a user types for its value gives.
TEST_P(KnownInNumberCells, AsTheTypedText) {
  const testing_data::KnownConversion& c = GetParam();
  const Quantity quantity = *QuantityNamed(c.word);
  const std::u16string firstText = design::Utf16FromUtf8(c.first);
  const std::u16string secondText = design::Utf16FromUtf8(c.second);
  const Cell first = Number(*NumberCellValue(c.first));
  const Cell second = Number(*NumberCellValue(c.second));
  EXPECT_EQ(Bits(NumberAnswer(quantity, first, second, U',')),
            Bits(NumberAnswer(quantity, Text(firstText), Text(secondText), U',')));
  EXPECT_EQ(TextAnswer(quantity, first, second, U','),
            TextAnswer(quantity, Text(firstText), Text(secondText), U','));
}

INSTANTIATE_TEST_SUITE_P(HeatTransport, KnownInNumberCells, testing::ValuesIn(NumberCellRows()),
                         [](const auto& info) { return info.param.name; });

TEST(NumberAnswer, ErrorValuesAreCalcs) {
  // #VALUE! is 519 (0x207): the quiet NaN with the code in its low word.
  EXPECT_EQ(Bits(ErrorValue(kNoValue)), 0x7FF8000000000207);
  EXPECT_EQ(ErrorOf(NumberAnswer(Quantity::kV, Number(5), Number(0), U',')), kDivisionByZero);
  EXPECT_EQ(ErrorOf(NumberAnswer(Quantity::kV, Text(u"x"), Number(1), U',')), kNoValue);
  EXPECT_EQ(ErrorOf(NumberAnswer(Quantity::kV, kOther, Number(1), U',')), kNoValue);
  EXPECT_EQ(TextAnswer(Quantity::kV, kOther, Number(1), U','), u"");
}

TEST(NumberAnswer, ResultsNoDoubleHoldsAreNum) {
  // 10^400 · 3600 / 4186 = 8.6 · 10^399 is beyond the doubles' 1.8 · 10^308;
  // 10^-340 · 3600 / 4186 = 8.6 · 10^-341 is below their least, 4.9 · 10^-324.
  EXPECT_EQ(ErrorOf(NumberAnswer(Quantity::kV, Text(u"1E400"), Number(1), U',')),
            kIllegalFPOperation);
  EXPECT_EQ(TextAnswer(Quantity::kV, Text(u"1E400"), Number(1), U','), u"8,6000955566173E399");
  EXPECT_EQ(ErrorOf(NumberAnswer(Quantity::kV, Text(u"1E-340"), Number(1), U',')),
            kIllegalFPOperation);
  // 10^-320 · 3600 / 4186 = 8.6 · 10^-321 is held, as a denormal double.
  EXPECT_EQ(NumberAnswer(Quantity::kV, Text(u"1E-320"), Number(1), U','), 8.6000955566173e-321);
}

TEST(NumberAnswer, EmptyCellIsZero) {
  // 0 · 3600 / (5 · 4186) = 0; 5 · 3600 / (0 · 4186) divides by zero.
  EXPECT_EQ(NumberAnswer(Quantity::kV, kEmpty, Number(5), U','), 0.0);
  EXPECT_EQ(ErrorOf(NumberAnswer(Quantity::kV, Number(5), kEmpty, U',')), kDivisionByZero);
}

TEST(NumberAnswer, TheMarkReadsAndWrites) {
  // 2.5 · 3600 / (20 · 4186) = 0.10750119445771619...
  EXPECT_EQ(NumberAnswer(Quantity::kV, Text(u"2.5"), Text(u"20"), U'.'), 0.107501194457716);
  EXPECT_EQ(TextAnswer(Quantity::kV, Text(u"2.5"), Text(u"20"), U'.'), u"0.107501194457716");
  EXPECT_EQ(TextAnswer(Quantity::kV, Number(2.5), Number(20), U'\u066B'),
            u"0\u066B107501194457716");
  EXPECT_EQ(TextAnswer(Quantity::kV, Text(u"2.5"), Text(u"20"), U','),
            u"'2.5' is not a valid floating point value.");
}

TEST(AsTextWanted, TrueNumbersAndWords) {
  const struct {
    Cell third;
    bool wanted;
  } cases[] = {
      {kEmpty, false},          {Number(0), false},     {Number(1), true},
      {Number(-2), true},       {Text(u"TRUE"), true},  {Text(u"true"), true},
      {Text(u"Pravda"), true},  {Text(u"1"), false},    {Text(u"TRUE "), false},
      {Text(u""), false},       {kOther, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AsTextWanted(c.third), c.wanted) << design::Utf8FromUtf16(c.third.text) << " "
                                               << c.third.number;
  }
}

// --- Over ranges ------------------------------------------------------------------

TEST(ResultExtent, AsCalcsOperatorsOnTwoArrays) {
  const struct {
    std::size_t a, b, result;
  } cases[] = {
      {1, 1, 1}, {1, 5, 5}, {5, 1, 5}, {3, 5, 3}, {5, 3, 3}, {4, 4, 4}, {0, 3, 0}, {1, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResultExtent(c.a, c.b), c.result) << c.a << " " << c.b;
  }
  EXPECT_EQ(ArgumentIndex(1, 7), 0u);
  EXPECT_EQ(ArgumentIndex(9, 7), 7u);
}

// --- The decimal mark -------------------------------------------------------------

TEST(DecimalMarkOfHalf, BetweenTheZeroAndTheFive) {
  const struct {
    std::u16string_view half;
    char32_t mark;
  } cases[] = {
      {u"0,5", U','},
      {u"0.5", U'.'},
      {u"0\u066B5", U'\u066B'},
      {u"0\U0001D7CE5", U'\U0001D7CE'},
      // A separator of two characters, or none, gives the fallback.
      {u"0,,5", U'.'},
      {u"05", U'.'},
      {u"", U'.'},
      {u"5", U'.'},
      {u"1,5", U'.'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecimalMarkOfHalf(c.half), c.mark) << design::Utf8FromUtf16(c.half);
  }
}

// --- The Function Wizard ----------------------------------------------------------

TEST(Wizard, NamesBothWays) {
  EXPECT_EQ(DisplayFunctionName(u"v"), u"ORVALIS.V");
  EXPECT_EQ(DisplayFunctionName(u"dt"), u"ORVALIS.DT");
  EXPECT_EQ(ProgrammaticFunctionName(u"ORVALIS.Q"), u"q");
  EXPECT_EQ(DisplayFunctionName(u"x"), u"");
  EXPECT_EQ(ProgrammaticFunctionName(u"ORVALIS.X"), u"");
}

TEST(Wizard, LanguageOfTheLocale) {
  EXPECT_EQ(LanguageOf(u"cs"), SheetLanguage::kCzech);
  EXPECT_EQ(LanguageOf(u"en"), SheetLanguage::kEnglish);
  EXPECT_EQ(LanguageOf(u"sk"), SheetLanguage::kEnglish);
}

TEST(Wizard, ArgumentsInTheFunctionsOrder) {
  // ORVALIS.DT reads Q, then V; every function's third is the text's.
  EXPECT_EQ(DisplayArgumentName(u"dt", 0, SheetLanguage::kCzech), u"Q");
  EXPECT_EQ(DisplayArgumentName(u"dt", 1, SheetLanguage::kCzech), u"V");
  EXPECT_EQ(DisplayArgumentName(u"dt", 2, SheetLanguage::kCzech), u"jako_text");
  EXPECT_EQ(DisplayArgumentName(u"v", 2, SheetLanguage::kEnglish), u"as_text");
  EXPECT_EQ(ArgumentDescription(u"dt", 1, SheetLanguage::kEnglish),
            u"Volume flow in m3/h: a number, a text or a range of cells");
  EXPECT_EQ(ArgumentDescription(u"q", 0, SheetLanguage::kCzech),
            design::Utf16FromUtf8("Objemový průtok v m3/hod: číslo, text nebo oblast buněk"));
  for (const std::int32_t missing : {-1, 3}) {
    EXPECT_EQ(DisplayArgumentName(u"v", missing, SheetLanguage::kEnglish), u"");
    EXPECT_EQ(ArgumentDescription(u"v", missing, SheetLanguage::kEnglish), u"");
  }
  EXPECT_EQ(FunctionDescription(u"x", SheetLanguage::kEnglish), u"");
}

TEST(Wizard, DescriptionsSayWhatTheDigitsAre) {
  EXPECT_EQ(FunctionDescription(u"v", SheetLanguage::kEnglish),
            u"Volume flow V [m3/h] from heat power Q [kW] and temperature difference dT [K], "
            u"with the same digits as the Orvalis program: in 80-bit arithmetic, to the last "
            u"digit.");
  EXPECT_EQ(FunctionDescription(u"q", SheetLanguage::kCzech),
            design::Utf16FromUtf8(
                "Tepelný výkon Q [kW] z objemového průtoku V [m3/hod] a teplotního spádu dT [K], "
                "se stejnými číslicemi jako program Orvalis: v 80bitové aritmetice, do poslední "
                "číslice."));
}

}  // namespace
}  // namespace orvalis::calc
