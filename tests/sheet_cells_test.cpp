// SPDX-License-Identifier: MIT
// What the spreadsheet functions do with a sheet's values, the same in Calc
// and Excel: what a cell hands the window to read, what a function gives
// back for a row, and the shape of a result over ranges. The results are the
// known conversions' texts, the doubles nearest to them as strtod reads them.
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/unicode.h"
#include "design/sheet_cells.h"
#include "tests/known_conversions.h"

namespace orvalis::design {
namespace {

SheetCell Number(double value) { return {SheetCell::Kind::kNumber, value, {}}; }
SheetCell Text(std::u16string_view text) { return {SheetCell::Kind::kText, 0, text}; }
const SheetCell kEmpty{};
const SheetCell kOther{SheetCell::Kind::kOther, 0, {}};

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// --- What a cell hands over -------------------------------------------------------

TEST(SheetArgumentText, NumberIsItsShortestTextWithTheMark) {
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
    EXPECT_EQ(SheetArgumentText(Number(c.number), U','), c.text) << c.text;
    // Each reads back as its double.
    std::string plain = c.text;
    for (char& ch : plain) ch = ch == ',' ? '.' : ch;
    EXPECT_EQ(Bits(std::strtod(plain.c_str(), nullptr)), Bits(c.number)) << c.text;
  }
}

TEST(SheetArgumentText, MarkOfTwoBytes) {
  // U+066B ARABIC DECIMAL SEPARATOR is D9 AB in UTF-8.
  EXPECT_EQ(SheetArgumentText(Number(12.5), U'\u066B'),
            "12\xD9\xAB"
            "5");
}

TEST(SheetArgumentText, TextAsItIsEmptyAsZeroOtherAsNothing) {
  EXPECT_EQ(SheetArgumentText(Text(u"2,5 "), U','), "2,5 ");
  // A character of two UTF-16 units, U+1F600, is four bytes of UTF-8.
  EXPECT_EQ(SheetArgumentText(Text(u"x\U0001F600"), U','), "x\xF0\x9F\x98\x80");
  EXPECT_EQ(SheetArgumentText(kEmpty, U','), "0");
  // An empty cell of a range arrives as an empty text.
  EXPECT_EQ(SheetArgumentText(Text(u""), U','), "0");
  EXPECT_EQ(SheetArgumentText(kOther, U','), std::nullopt);
}

// --- What a function gives ----------------------------------------------------

class KnownInSheet : public testing::TestWithParam<testing_data::KnownConversion> {};

// The number nearest to the known result; #NUM! where no double holds it.
SheetNumber ExpectedNumber(const std::string& result) {
  std::string plain = result;
  for (char& c : plain) c = c == ',' ? '.' : c;
  const double number = std::strtod(plain.c_str(), nullptr);
  if (std::isinf(number)) return {SheetError::kNumber};
  return {std::nullopt, number};
}

std::optional<SheetError> ExpectedError(const std::string& kind) {
  if (kind == "EConvertError") return SheetError::kValue;
  if (kind == "EZeroDivide") return SheetError::kDivisionByZero;
  if (kind == "EInvalidOp" || kind == "EOverflow") return SheetError::kNumber;
  ADD_FAILURE() << "unknown kind " << kind;
  return std::nullopt;
}

// Two answers alike: the same error, or the same double to the bit.
void ExpectSame(const SheetNumber& a, const SheetNumber& b) {
  EXPECT_EQ(a.error, b.error);
  if (!a.error && !b.error) {
    EXPECT_EQ(Bits(a.number), Bits(b.number));
  }
}

TEST_P(KnownInSheet, TextCells) {
  const testing_data::KnownConversion& c = GetParam();
  const Quantity quantity = *QuantityNamed(c.word);
  const std::u16string first = orvalis::Utf16FromUtf8(c.first);
  const std::u16string second = orvalis::Utf16FromUtf8(c.second);
  const SheetNumber number = SheetNumberAnswer(quantity, Text(first), Text(second), U',');
  const std::u16string text = SheetTextAnswer(quantity, Text(first), Text(second), U',');
  if (c.fails()) {
    EXPECT_EQ(number.error, ExpectedError(c.errorKind));
    EXPECT_EQ(orvalis::Utf8FromUtf16(text), c.outcome + ".");
  } else {
    EXPECT_EQ(number.error, ExpectedNumber(c.outcome).error);
    EXPECT_EQ(Bits(number.number), Bits(ExpectedNumber(c.outcome).number));
    EXPECT_EQ(orvalis::Utf8FromUtf16(text), c.outcome);
  }
}

INSTANTIATE_TEST_SUITE_P(HeatTransport, KnownInSheet,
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
  const std::u16string firstText = orvalis::Utf16FromUtf8(c.first);
  const std::u16string secondText = orvalis::Utf16FromUtf8(c.second);
  const SheetCell first = Number(*NumberCellValue(c.first));
  const SheetCell second = Number(*NumberCellValue(c.second));
  ExpectSame(SheetNumberAnswer(quantity, first, second, U','),
             SheetNumberAnswer(quantity, Text(firstText), Text(secondText), U','));
  EXPECT_EQ(SheetTextAnswer(quantity, first, second, U','),
            SheetTextAnswer(quantity, Text(firstText), Text(secondText), U','));
}

INSTANTIATE_TEST_SUITE_P(HeatTransport, KnownInNumberCells, testing::ValuesIn(NumberCellRows()),
                         [](const auto& info) { return info.param.name; });

TEST(SheetNumberAnswer, ErrorValues) {
  EXPECT_EQ(SheetNumberAnswer(Quantity::kV, Number(5), Number(0), U',').error,
            SheetError::kDivisionByZero);
  EXPECT_EQ(SheetNumberAnswer(Quantity::kV, Text(u"x"), Number(1), U',').error, SheetError::kValue);
  EXPECT_EQ(SheetNumberAnswer(Quantity::kV, kOther, Number(1), U',').error, SheetError::kValue);
  EXPECT_EQ(SheetTextAnswer(Quantity::kV, kOther, Number(1), U','), u"");
}

TEST(SheetNumberAnswer, ResultsWhoseDigitsNoDoubleHoldsAreNumAndKeepTheirText) {
  struct Case {
    Quantity quantity;
    std::u16string_view first;
    double second;
    std::u16string_view text;
  };
  // The window's texts: 10^400 · 3600 / 4186 = 8.6 · 10^399 is beyond the
  // doubles' 1.8 · 10^308, and 10^-340 · 3600 / 4186 below their least,
  // 4.9 · 10^-324. 5 · 3600 / (10^310 · 4186) = 4.3 · 10^-310 and
  // 10^-320 · 4186 / 3600 = 1.16 · 10^-320 lie below the least normal
  // double, 2^-1022 = 2.2 · 10^-308, whose nearest doubles are
  // 4.30004777830867e-310 and 1.1625e-320: other digits than the window's.
  const Case cases[] = {
      {Quantity::kV, u"1E400", 1, u"8,6000955566173E399"},
      {Quantity::kV, u"1E-340", 1, u"8,6000955566173E-341"},
      {Quantity::kDT, u"5", 0, u"4,30004777830865E-310"},
      {Quantity::kQ, u"1E-320", 1, u"1,16277777777778E-320"},
      {Quantity::kV, u"1E-320", 1, u"8,6000955566173E-321"},
  };
  for (const Case& c : cases) {
    const SheetCell second = c.second == 0 ? Text(u"1E310") : Number(c.second);
    EXPECT_EQ(SheetNumberAnswer(c.quantity, Text(c.first), second, U',').error, SheetError::kNumber)
        << Utf8FromUtf16(c.text);
    EXPECT_EQ(SheetTextAnswer(c.quantity, Text(c.first), second, U','), c.text);
  }
  // 10^-304 · 3600 / 4186 = 8.6 · 10^-305 is a normal double.
  EXPECT_EQ(SheetNumberAnswer(Quantity::kV, Text(u"1E-304"), Number(1), U',').number,
            8.6000955566173e-305);
}

TEST(SheetTextAnswer, MessageQuotingAHugeTextIsShortenedAsTheErrorBoxShowsIt) {
  // The box shows a message of more than 160 units as its first 100, " … "
  // and its last 50; the message, with its period, is
  // "'" + 10^6 x + "' is not a valid floating point value.".
  const std::u16string huge(1'000'000, u'x');
  const std::u16string shown = u"'" + std::u16string(99, u'x') + u" … " +
                               std::u16string(12, u'x') + u"' is not a valid floating point value.";
  EXPECT_EQ(SheetTextAnswer(Quantity::kV, Text(huge), Number(5), U','), shown);
  EXPECT_EQ(SheetNumberAnswer(Quantity::kV, Text(huge), Number(5), U',').error, SheetError::kValue);
}

TEST(SheetNumberAnswer, EmptyCellIsZero) {
  // 0 · 3600 / (5 · 4186) = 0; 5 · 3600 / (0 · 4186) divides by zero.
  EXPECT_EQ(SheetNumberAnswer(Quantity::kV, kEmpty, Number(5), U',').number, 0.0);
  EXPECT_EQ(SheetNumberAnswer(Quantity::kV, Number(5), kEmpty, U',').error,
            SheetError::kDivisionByZero);
}

TEST(SheetNumberAnswer, TheMarkReadsAndWrites) {
  // 2.5 · 3600 / (20 · 4186) = 0.10750119445771619...
  EXPECT_EQ(SheetNumberAnswer(Quantity::kV, Text(u"2.5"), Text(u"20"), U'.').number,
            0.107501194457716);
  EXPECT_EQ(SheetTextAnswer(Quantity::kV, Text(u"2.5"), Text(u"20"), U'.'), u"0.107501194457716");
  EXPECT_EQ(SheetTextAnswer(Quantity::kV, Number(2.5), Number(20), U'\u066B'),
            u"0\u066B107501194457716");
  EXPECT_EQ(SheetTextAnswer(Quantity::kV, Text(u"2.5"), Text(u"20"), U','),
            u"'2.5' is not a valid floating point value.");
}

TEST(SheetAsTextWanted, TrueNumbersAndWords) {
  const struct {
    SheetCell third;
    bool wanted;
  } cases[] = {
      {kEmpty, false},         {Number(0), false},    {Number(1), true},       {Number(-2), true},
      {Text(u"TRUE"), true},   {Text(u"true"), true}, {Text(u"Pravda"), true}, {Text(u"1"), false},
      {Text(u"TRUE "), false}, {Text(u""), false},    {kOther, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SheetAsTextWanted(c.third), c.wanted)
        << orvalis::Utf8FromUtf16(c.third.text) << " " << c.third.number;
  }
}

// --- Over ranges ------------------------------------------------------------------

struct Extents {
  std::size_t rows, columns;
};
Extents ExtentsOf(const std::string& field) {
  const std::size_t x = field.find('x');
  return {std::stoul(field.substr(0, x)), std::stoul(field.substr(x + 1))};
}

TEST(SheetResultExtent, TheTableOfShapesForCalcAndExcel) {
  const auto rows = testing_data::TableRows(ORVALIS_SHEET_SHAPES);
  ASSERT_GT(rows.size(), 5u);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.at(0) + " with " + row.at(1));
    const Extents a = ExtentsOf(row.at(0)), b = ExtentsOf(row.at(1));
    const Extents calc = ExtentsOf(row.at(2)), excel = ExtentsOf(row.at(3));
    EXPECT_EQ(SheetResultExtent(a.rows, b.rows, SheetShapes::kCalc), calc.rows);
    EXPECT_EQ(SheetResultExtent(a.columns, b.columns, SheetShapes::kCalc), calc.columns);
    EXPECT_EQ(SheetResultExtent(a.rows, b.rows, SheetShapes::kExcel), excel.rows);
    EXPECT_EQ(SheetResultExtent(a.columns, b.columns, SheetShapes::kExcel), excel.columns);
    // Excel's #N/A: the elements one argument has no cell for; in Calc's
    // smaller result, each has one.
    std::string missing;
    for (std::size_t r = 0; r < excel.rows; ++r) {
      for (std::size_t c = 0; c < excel.columns; ++c) {
        const bool has = SheetArgumentIndex(a.rows, r) && SheetArgumentIndex(a.columns, c) &&
                         SheetArgumentIndex(b.rows, r) && SheetArgumentIndex(b.columns, c);
        if (!has) missing += (missing.empty() ? "" : " ") + std::to_string(r + 1) + "," + std::to_string(c + 1);
        if (r < calc.rows && c < calc.columns) EXPECT_TRUE(has) << r << "," << c;
      }
    }
    EXPECT_EQ(missing.empty() ? "-" : missing, row.at(4));
  }
  EXPECT_EQ(SheetArgumentIndex(1, 7), 0u);
  EXPECT_EQ(SheetArgumentIndex(9, 7), 7u);
  EXPECT_EQ(SheetArgumentIndex(7, 7), std::nullopt);
}

TEST(SheetConversion, AnErrorCellHandsOnItsOwnErrorTheFirstArgumentsFirst) {
  const SheetCell divisionByZero{SheetCell::Kind::kError, 0, {}, SheetError::kDivisionByZero};
  const SheetCell name{SheetCell::Kind::kError, 0, {}, SheetError::kName};
  const SheetOutcome outcome = SheetConversion(Quantity::kV, divisionByZero, name, U',');
  EXPECT_EQ(outcome.error, SheetError::kDivisionByZero);
  EXPECT_TRUE(outcome.sheetsOwn);
  EXPECT_EQ(SheetConversion(Quantity::kV, Text(u"x"), name, U',').error, SheetError::kName);
  EXPECT_EQ(SheetConversion(Quantity::kV, name, Text(u"x"), U',').error, SheetError::kName);
  // The window's own errors are not the sheet's.
  EXPECT_FALSE(SheetConversion(Quantity::kV, Text(u"x"), Number(1), U',').sheetsOwn);
}

TEST(SheetErrorValues, CalcsCodesAndExcelsNames) {
  // Calc's FormulaError codes (formula/errorcodes.hxx) and the names of
  // Excel's CustomFunctions.ErrorCode, as their documentation gives them.
  const struct {
    SheetError error;
    const char* shown;
    const char* name;
    std::uint32_t calc;
  } expected[] = {
      {SheetError::kValue, "#VALUE!", "invalidValue", 519},
      {SheetError::kDivisionByZero, "#DIV/0!", "divisionByZero", 532},
      {SheetError::kNumber, "#NUM!", "invalidNumber", 503},
      {SheetError::kNotAvailable, "#N/A", "notAvailable", 32767},
      {SheetError::kReference, "#REF!", "invalidReference", 524},
      {SheetError::kName, "#NAME?", "invalidName", 525},
      {SheetError::kNull, "#NULL!", "nullReference", 521},
  };
  ASSERT_EQ(std::size(expected), std::size(kSheetErrorValues));
  for (const auto& e : expected) {
    EXPECT_EQ(SheetErrorValueOf(e.error).shown, e.shown);
    EXPECT_EQ(SheetErrorValueOf(e.error).name, e.name);
    EXPECT_EQ(SheetErrorValueOf(e.error).calcCode, e.calc);
  }
}

// --- The tables the page's module runs too ----------------------------------------

using testing_data::TableRows;

TEST(SheetResultNumber, TheTableOfResults) {
  const auto rows = TableRows(ORVALIS_SHEET_RESULTS);
  ASSERT_GT(rows.size(), 10u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 2u);
    const std::optional<double> number = SheetResultNumber(row[0], U',');
    if (row[1] == "NUM") {
      EXPECT_EQ(number, std::nullopt) << row[0];
    } else {
      ASSERT_TRUE(number.has_value()) << row[0];
      EXPECT_EQ(Bits(*number), Bits(std::strtod(row[1].c_str(), nullptr))) << row[0];
    }
  }
}

// What the page's module reads at once, where the table's every other row
// is read by JavaScript: the same double wherever it answers, and an answer
// for the usual results, up to an exponent of 22 from the last digit.
TEST(SheetResultNumberAtOnce, AgreesWithTheTableWhereItAnswers) {
  for (const auto& row : TableRows(ORVALIS_SHEET_RESULTS)) {
    const std::optional<double> number = SheetResultNumberAtOnce(row[0], U',');
    if (number) {
      ASSERT_NE(row[1], "NUM") << row[0];
      EXPECT_EQ(Bits(*number), Bits(std::strtod(row[1].c_str(), nullptr))) << row[0];
    }
  }
  struct Case {
    const char* text;
    bool answered;
  };
  for (const Case c : {Case{"4,30004777830865", true}, {"-0", true}, {"123456789012345", true},
                       {"1,23456789012345E-8", true}, {"1,23456789012345E-9", false},
                       {"9,99999999999999E36", true}, {"3,15883242609971E37", false},
                       {"1E-4950", false}, {"1234567890123456", false}, {"", false}, {"E5", false},
                       {"1,5E", false}, {"1,5x", false}, {"1,2,3", false}}) {
    EXPECT_EQ(SheetResultNumberAtOnce(c.text, U',').has_value(), c.answered) << c.text;
  }
  EXPECT_TRUE(std::signbit(*SheetResultNumberAtOnce("-0", U',')));
  EXPECT_EQ(SheetResultNumberAtOnce("4\xD9\xAB" "5", U'\u066B'), 4.5);
}

TEST(SheetArgumentText, TheTableOfNumbers) {
  const auto rows = TableRows(ORVALIS_SHEET_NUMBERS);
  ASSERT_GT(rows.size(), 10u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 2u);
    const SheetCell number = Number(std::strtod(row[0].c_str(), nullptr));
    const std::u16string typed = Utf16FromUtf8(row[1]);
    // Read as the first of V's quantities, over 1 K.
    ExpectSame(SheetNumberAnswer(Quantity::kV, number, Text(u"1"), U','),
               SheetNumberAnswer(Quantity::kV, Text(typed), Text(u"1"), U','));
    EXPECT_EQ(SheetTextAnswer(Quantity::kV, number, Text(u"1"), U','),
              SheetTextAnswer(Quantity::kV, Text(typed), Text(u"1"), U','))
        << row[0];
  }
}

}  // namespace
}  // namespace orvalis::design
