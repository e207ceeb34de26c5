// SPDX-License-Identifier: MIT
// What every front end does with the window's description: which boxes each
// button reads and writes, the layout scaled to the window font, a long
// error message shortened for its box and cut into rows for its details,
// and the period each error box ends a message with.
// Expected values worked out by hand.
#include <gtest/gtest.h>

#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/unicode.h"
#include "design/last_resort_box.h"
#include "design/layout_scaling.h"
#include "design/message_shortening.h"
#include "design/window_design.h"

namespace orvalis::design {
namespace {

// U+1F600 as UTF-16: a character made of two units.
constexpr char16_t kPair[] = u"\U0001F600";

std::u16string Units(std::size_t count, char16_t unit) { return std::u16string(count, unit); }

// The wiring every front end loops over: V from Q then dT, Q from V then dT,
// dT from Q then V (the order decides which of two bad texts is reported),
// each into its own box; Edit1, Edit2 and Edit3 hold V, Q and dT.
TEST(Bindings, EachButtonReadsTheOtherTwoBoxesInItsFormulasOrder) {
  struct Wiring {
    std::string_view button, first, second, target;
  };
  constexpr Wiring kExpected[] = {
      {"Button1", "Edit2", "Edit3", "Edit1"},
      {"Button2", "Edit1", "Edit3", "Edit2"},
      {"Button3", "Edit2", "Edit1", "Edit3"},
  };
  ASSERT_EQ(std::size(kBindings), std::size(kExpected));
  for (std::size_t k = 0; k < std::size(kExpected); ++k) {
    SCOPED_TRACE(kExpected[k].button);
    EXPECT_EQ(kBindings[k].button, kExpected[k].button);
    EXPECT_EQ(kBindings[k].firstSource, kExpected[k].first);
    EXPECT_EQ(kBindings[k].secondSource, kExpected[k].second);
    EXPECT_EQ(kBindings[k].target, kExpected[k].target);
    EXPECT_EQ(ControlsOf(kBindings[k].quantity).edit, kExpected[k].target);
  }
}

// Tab among the boxes, then the buttons; each box's label created just
// before it; the other labels and the picture after, top to bottom.
TEST(Controls, CreatedInTabOrderEachLabelBeforeItsBoxTheRestAfter) {
  constexpr std::string_view kExpected[] = {
      "Label2",  "Edit1",  "Label3", "Edit2",  "Label4", "Edit3",  "Button1", "Button2",
      "Button3", "Label9", "Label5", "Label6", "Label7", "Vzorec", "Label8",  "Label1"};
  const auto order = CreationOrder();
  ASSERT_EQ(order.size(), std::size(kExpected));
  for (std::size_t k = 0; k < order.size(); ++k) {
    EXPECT_EQ(kControls[order[k]].name, kExpected[k]) << k;
  }
}

struct ShorteningCase {
  const char* name;
  std::u16string message;
  std::u16string shown;
  friend void PrintTo(const ShorteningCase& c, std::ostream* os) { *os << c.name; }
};

class Shortening : public testing::TestWithParam<ShorteningCase> {};

TEST_P(Shortening, ShowsHeadOmissionAndTailNeverSplittingAPair) {
  const ShorteningCase& c = GetParam();
  EXPECT_EQ(ShownMessage(c.message), c.shown);
  EXPECT_EQ(IsShortened(c.message), c.shown != c.message);
  EXPECT_EQ(ShownMessageOfUtf8(Utf8FromUtf16(c.message)), Utf8FromUtf16(c.shown));
}

// The UTF-8 form reads only the ends of a long message; it shows what the
// UTF-16 form shows of the whole, for characters of every length at the
// ends, and for ill-formed bytes that a cut could fall among.
TEST(ShortenedUtf8, ReadsTheEndsAndShowsWhatTheWholeShows) {
  const std::string middle(1'000'000, 'm');
  const std::string ends[] = {
      "a",
      "\xC3\xA9",          // é
      "\xE2\x82\xAC",      // €
      "\xF0\x9F\x98\x80",  // 😀
      "\xE2\x82",          // € cut short: one U+FFFD
      "\x80",              // a lone continuation byte
      "\xF0\x9F\x98",      // 😀 cut short
  };
  for (const std::string& end : ends) {
    for (std::size_t repeat : {1u, 150u, 161u, 400u, 2000u}) {
      std::string run;
      for (std::size_t k = 0; k < repeat; ++k) run += end;
      for (const std::string& message :
           {run, run + middle + run, "'" + run + middle + run + "' is not a valid floating point value.",
            std::string(middle.size(), '\x80') + run}) {
        EXPECT_EQ(ShownMessageOfUtf8(message), Utf8FromUtf16(ShownMessage(Utf16FromUtf8(message))))
            << repeat << " of " << testing::PrintToString(end) << ", " << message.size() << " bytes";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, Shortening,
    testing::Values(
        ShorteningCase{"Empty", u"", u""},
        ShorteningCase{"ExactlyTheLongestShownWhole", Units(160, u'a'), Units(160, u'a')},
        ShorteningCase{"OneUnitLonger", Units(100, u'h') + Units(11, u'm') + Units(50, u't'),
                       Units(100, u'h') + u" \u2026 " + Units(50, u't')},
        // The head would end on the first half of the pair at units 99–100.
        ShorteningCase{"PairAtTheHeadsEnd", Units(99, u'h') + kPair + Units(99, u't'),
                       Units(99, u'h') + u" \u2026 " + Units(50, u't')},
        // The tail would begin on the second half of the pair 50 units from the end.
        ShorteningCase{"PairAtTheTailsStart", Units(149, u'h') + kPair + Units(49, u't'),
                       Units(100, u'h') + u" \u2026 " + Units(49, u't')},
        // Whole pairs on both sides of the cuts stay whole.
        ShorteningCase{"PairsBesideTheCuts",
                       Units(98, u'h') + kPair + Units(50, u'm') + kPair + Units(48, u't'),
                       Units(98, u'h') + kPair + u" \u2026 " + kPair + Units(48, u't')}),
    [](const testing::TestParamInfo<ShorteningCase>& info) { return info.param.name; });

TEST(DetailsRows, RowsOfFiveHundredUnitsAndALastShortOne) {
  const std::u16string text = Units(1200, u'x');
  EXPECT_EQ(DetailsRowEnd(text, 0), 500u);
  EXPECT_EQ(DetailsRowEnd(text, 500), 1000u);
  EXPECT_EQ(DetailsRowEnd(text, 1000), 1200u);
}

TEST(DetailsRows, APairAcrossTheRowsEndGoesToTheNextRow) {
  const std::u16string text = Units(499, u'x') + kPair + Units(600, u'y');
  EXPECT_EQ(DetailsRowEnd(text, 0), 499u);
  EXPECT_EQ(DetailsRowEnd(text, 499), 999u);
  // A text that ends in a pair ends its last row there.
  EXPECT_EQ(DetailsRowEnd(Units(498, u'x') + kPair, 0), 500u);
}

// Every front end's rows: 499, 500, and the 601 units left.
TEST(DetailsRows, StartsOfEveryRowAndTheTextsEnd) {
  const std::u16string text = Units(499, u'x') + kPair + Units(600, u'y');
  EXPECT_EQ(DetailsRowStarts(text), (std::vector<std::size_t>{0, 499, 999, 1101}));
  EXPECT_EQ(DetailsRowStarts(u""), std::vector<std::size_t>{0});
}

// The last-resort box's period: after any last character but "." itself,
// where the error box's (the core's WithClosingPeriod, tested with the core)
// comes only after one above "."; both leave an empty message empty.
struct PeriodCase {
  const char* name;
  std::string message;
  std::string lastResort;
  friend void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.name; }
};

class LastResortPeriod : public testing::TestWithParam<PeriodCase> {};

TEST_P(LastResortPeriod, AfterAnyButFullStop) {
  const PeriodCase& c = GetParam();
  EXPECT_EQ(LastResortText("EConvertError", "orvalis", c.message),
            "Exception EConvertError in module orvalis at 00000000.\n" + c.lastResort);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, LastResortPeriod,
    testing::Values(PeriodCase{"Letter", "Floating point overflow", "Floating point overflow."},
                    PeriodCase{"FullStop", "Done.", "Done."},
                    PeriodCase{"ClosingParenthesis", "(see above)", "(see above)."},
                    PeriodCase{"Exclamation", "Stop!", "Stop!."}, PeriodCase{"Hyphen", "a-", "a-."},
                    PeriodCase{"Slash", "a/", "a/."}, PeriodCase{"Colon", "Value:", "Value:."},
                    PeriodCase{"Digit", "12", "12."}, PeriodCase{"Space", "x ", "x ."},
                    PeriodCase{"Apostrophe", "'", "'."},
                    PeriodCase{"ControlCharacter", "x\n", "x\n."},
                    PeriodCase{"NonAscii", "spád", "spád."}, PeriodCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// 11 px at 96 dots per inch: 13.75 at 120, 16.5 at 144, 22 at 192, nearest.
TEST(LayoutScaling, WindowFontFollowsTheDotsPerInch) {
  EXPECT_EQ(WindowFontPixels(96), 11);
  EXPECT_EQ(WindowFontPixels(120), 14);
  EXPECT_EQ(WindowFontPixels(144), 17);
  EXPECT_EQ(WindowFontPixels(192), 22);
}

// Edit1's box, 88, 56, 121 × 21: at a text height of 16 the edges 88, 56,
// 209 and 77 become 108.3, 68.9, 257.2 and 94.8.
TEST(LayoutScaling, BoxEdgesScaleByTheTextHeight) {
  const Box edit1{88, 56, 121, 21};
  const Box atDesign = ScaledBox(edit1, 13);
  EXPECT_EQ(atDesign.left, 88);
  EXPECT_EQ(atDesign.width, 121);
  const Box scaled = ScaledBox(edit1, 16);
  EXPECT_EQ(scaled.left, 108);
  EXPECT_EQ(scaled.top, 69);
  EXPECT_EQ(scaled.width, 257 - 108);
  EXPECT_EQ(scaled.height, 95 - 69);
}

// 18 px is 13.5 pt and 15 px 11.25 pt. At a text height of 16: 16.6 → 17 pt
// → 22.7 → 23 px, and 13.8 → 14 pt → 18.7 → 19 px; at 26 (twice the
// design): 27 pt → 36 px, and 22.5 → 23 pt → 30.7 → 31 px. The screen's
// resolution is in the text height already, never applied a second time.
TEST(LayoutScaling, LabelFontsScaleInWholePointsOnce) {
  EXPECT_EQ(ScaledLabelFontPixels(18, 13), 18);
  EXPECT_EQ(ScaledLabelFontPixels(15, 13), 15);
  EXPECT_EQ(ScaledLabelFontPixels(18, 16), 23);
  EXPECT_EQ(ScaledLabelFontPixels(15, 16), 19);
  EXPECT_EQ(ScaledLabelFontPixels(18, 26), 36);
  EXPECT_EQ(ScaledLabelFontPixels(15, 26), 31);
}

}  // namespace
}  // namespace orvalis::design
