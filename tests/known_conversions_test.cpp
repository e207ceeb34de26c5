// SPDX-License-Identifier: MIT
// The conversions against the table of known cases: results, errors and
// their messages, with no model of the arithmetic (these run wherever the
// core does, Windows under Wine among them).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/conversions.h"
#include "core/errors.h"
#include "core/exact_bits.h"
#include "tests/known_conversions.h"

namespace orvalis {
namespace {

using testing_data::KnownConversion;

class Known : public testing::TestWithParam<KnownConversion> {};

TEST_P(Known, CommaMark) {
  const KnownConversion& c = GetParam();
  const std::optional<Quantity> quantity = QuantityNamed(c.word);
  ASSERT_TRUE(quantity.has_value()) << c.word;
  const ConversionOutcome outcome = Convert(*quantity, c.first, c.second, U',');
  if (c.fails()) {
    ASSERT_FALSE(outcome.succeeded()) << outcome.text;
    EXPECT_EQ(KindName(outcome.error->kind), c.errorKind);
    EXPECT_EQ(outcome.error->message, c.outcome);
  } else {
    ASSERT_TRUE(outcome.succeeded()) << outcome.error->message;
    EXPECT_EQ(outcome.text, c.outcome);
  }
}

INSTANTIATE_TEST_SUITE_P(HeatTransport, Known, testing::ValuesIn(testing_data::KnownConversions()),
                         [](const auto& info) { return info.param.name; });

TEST(Conversions, TableHasTheKnownCases) {
  // A table that is not found, or not read, would make the cases above vanish.
  EXPECT_FALSE(testing_data::KnownConversions().empty());
}

// Each named conversion is the one its word names, taking its texts in the
// order its formula reads them.
TEST(Conversions, WordsNameTheirConversions) {
  EXPECT_EQ(QuantityNamed("v"), Quantity::kV);
  EXPECT_EQ(QuantityNamed("q"), Quantity::kQ);
  EXPECT_EQ(QuantityNamed("dt"), Quantity::kDT);
  // The symbols as the window's labels write them, and no other spelling.
  EXPECT_EQ(QuantityNamed("V"), Quantity::kV);
  EXPECT_EQ(QuantityNamed("Q"), Quantity::kQ);
  EXPECT_EQ(QuantityNamed("dT"), Quantity::kDT);
  EXPECT_EQ(QuantityNamed("DT"), std::nullopt);
  EXPECT_EQ(QuantityNamed("Dt"), std::nullopt);
  EXPECT_EQ(QuantityNamed("v "), std::nullopt);
  EXPECT_EQ(QuantityNamed(""), std::nullopt);
  EXPECT_EQ(ComputeV("100", "20", U',').text, "4,30004777830865");
  EXPECT_EQ(ComputeQ("2,5", "20", U',').text, "58,1388888888889");
  EXPECT_EQ(ComputeDT("10", "1", U',').text, "8,6000955566173");
}

TEST(Conversions, ResultValueIsWhatTheTextSays) {
  const ConversionOutcome outcome = ComputeV("1", "1", U',');
  // 3600 / 4186 rounded to 64 bits: DC299613D08AF26C · 2^-64.
  EXPECT_EQ(ExactBits(outcome.value), "3FFEDC299613D08AF26C");
}

TEST(Conversions, MarkReadsAndWrites) {
  EXPECT_EQ(ComputeQ("2.5", "20", U'.').text, "58.1388888888889");
  const ConversionOutcome refused = ComputeQ("2,5", "20", U'.');
  ASSERT_FALSE(refused.succeeded());
  EXPECT_EQ(refused.error->kind, ErrorKind::EConvertError);
}

}  // namespace
}  // namespace orvalis
