// SPDX-License-Identifier: MIT
// What the Calc add-in does without LibreOffice, natively and under Wine as
// the Windows library runs it: the member a call's type name is for, Calc's
// error values, the decimal mark from the formatter's text, and the Function
// Wizard's texts.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/add_in.h"
#include "core/unicode.h"

namespace orvalis::calc {
namespace {

using design::SheetLanguage;

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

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
    EXPECT_EQ(MemberOf(c.typeName), c.member) << orvalis::Utf8FromUtf16(c.typeName);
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

// --- Calc's error values ----------------------------------------------------------

TEST(CalcNumber, ErrorsAsCalcsNaNs) {
  // #VALUE! is 519 (0x207): the quiet NaN with the code in its low word.
  EXPECT_EQ(Bits(ErrorValue(519)), 0x7FF8000000000207);
  EXPECT_EQ(Bits(CalcNumber({design::SheetError::kValue})), 0x7FF8000000000207);
  EXPECT_EQ(Bits(CalcNumber({design::SheetError::kDivisionByZero})), 0x7FF8000000000214);
  EXPECT_EQ(Bits(CalcNumber({design::SheetError::kNumber})), 0x7FF80000000001F7);
  EXPECT_EQ(CalcNumber({std::nullopt, -2.5}), -2.5);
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
    EXPECT_EQ(DecimalMarkOfHalf(c.half), c.mark) << orvalis::Utf8FromUtf16(c.half);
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
            orvalis::Utf16FromUtf8("Objemový průtok v m3/hod: číslo, text nebo oblast buněk"));
  for (const std::int32_t missing : {-1, 3}) {
    EXPECT_EQ(DisplayArgumentName(u"v", missing, SheetLanguage::kEnglish), u"");
    EXPECT_EQ(ArgumentDescription(u"v", missing, SheetLanguage::kEnglish), u"");
  }
  EXPECT_EQ(FunctionDescription(u"x", SheetLanguage::kEnglish), u"");
}

TEST(Wizard, DescriptionsSayWhatTheDigitsAreAndHowToFillAColumn) {
  EXPECT_EQ(FunctionDescription(u"v", SheetLanguage::kEnglish),
            u"Volume flow V [m3/h] from heat power Q [kW] and temperature difference dT [K], "
            u"with the same digits as the Orvalis program: in 80-bit arithmetic, to the last "
            u"digit. For a column, fill =ORVALIS.V(A2;B2) down, or enter one array formula over "
            u"the column.");
  EXPECT_EQ(FunctionDescription(u"q", SheetLanguage::kCzech),
            orvalis::Utf16FromUtf8(
                "Tepelný výkon Q [kW] z objemového průtoku V [m3/hod] a teplotního spádu dT [K], "
                "se stejnými číslicemi jako program Orvalis: v 80bitové aritmetice, do poslední "
                "číslice. Pro sloupec vyplňte dolů =ORVALIS.Q(A2;B2), nebo zadejte jeden maticový "
                "vzorec přes sloupec."));
}

// --- A result's size ----------------------------------------------------------------

TEST(ResultRefused, BeyondCalcsOwnLimitForAMatrixAtOnce) {
  // Calc's limit: 1 GiB at 12 bytes an element, 2^30 / 12 = 89,478,485.
  // A column of 10^5 crossed with a row of 16,384 is 1.6 · 10^9 results;
  // a whole column of 2^20 rows is within.
  EXPECT_EQ(ResultRefused(100'000, 16'384, false), kMatrixSize);
  EXPECT_EQ(ResultRefused(100'000, 16'384, true), kMatrixSize);
  EXPECT_EQ(ResultRefused(89'478'485, 1, false), std::nullopt);
  EXPECT_EQ(ResultRefused(89'478'486, 1, false), kMatrixSize);
  EXPECT_EQ(ResultRefused(1, 89'478'486, false), kMatrixSize);
  EXPECT_EQ(ResultRefused(1'048'576, 1, false), std::nullopt);
  EXPECT_EQ(ResultRefused(1'048'576, 1, true), std::nullopt);
  // Counted in 64 bits: 2^31 - 1 squared is no small number.
  EXPECT_EQ(ResultRefused(2'147'483'647, 2'147'483'647, false), kMatrixSize);
  EXPECT_EQ(Bits(ErrorValue(kMatrixSize)), 0x7FF800000000021A);
}

TEST(ResultRefused, TextsOnlyWhatTheirStringsMemoryAllows) {
  // A usual result's string: a slot of 8 bytes, a head of 8 and 17 units of
  // 2 bytes (16 and the closing 0), 50 bytes; 2^30 / 50 = 21,474,836.
  EXPECT_EQ(ResultTextBytes(16), 50u);
  EXPECT_EQ(ResultTextBytes(0), 8u);
  EXPECT_EQ(ResultRefused(21'474'836, 1, true), std::nullopt);
  EXPECT_EQ(ResultRefused(21'474'837, 1, true), kMatrixSize);
  EXPECT_EQ(ResultRefused(21'474'837, 1, false), std::nullopt);
}

}  // namespace
}  // namespace orvalis::calc
