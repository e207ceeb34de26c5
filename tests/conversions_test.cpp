// SPDX-License-Identifier: MIT
#include "core/conversions.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "tests/known_conversions.h"
#include "tests/oracle/extended_oracle.h"
#include "tests/oracle/text_generator.h"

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
  EXPECT_EQ(oracle::BitsOf(outcome.value), (oracle::Bits{0x3FFE, 0xDC299613D08AF26C}));
}

TEST(Conversions, MarkReadsAndWrites) {
  EXPECT_EQ(ComputeQ("2.5", "20", U'.').text, "58.1388888888889");
  const ConversionOutcome refused = ComputeQ("2,5", "20", U'.');
  ASSERT_FALSE(refused.succeeded());
  EXPECT_EQ(refused.error->kind, ErrorKind::EConvertError);
}

TEST(Conversions, AgreeWithModelOnGeneratedTexts) {
  oracle::TextGenerator generator(4186);
  int succeeded = 0;
  for (int k = 0; k < 30000; ++k) {
    const Conversion& conversion = kConversions[k % 3];
    const std::string first = generator.Mixed(), second = generator.Mixed();
    const oracle::ModelOutcome expected = oracle::ModelConvert(conversion.word, first, second, ',');
    const ConversionOutcome outcome = Convert(conversion.quantity, first, second, U',');
    oracle::ModelOutcome actual;
    if (outcome.succeeded()) {
      actual.value = oracle::BitsOf(outcome.value);
      ASSERT_EQ(outcome.text, oracle::ModelFormat(*actual.value, ','));
    } else {
      actual.message = outcome.error->message;
    }
    ASSERT_EQ(actual.value, expected.value)
        << conversion.word << " \"" << first << "\" \"" << second << "\"";
    ASSERT_EQ(actual.message, expected.message)
        << conversion.word << " \"" << first << "\" \"" << second << "\"";
    succeeded += actual.value.has_value();
  }
  EXPECT_GT(succeeded, 10000);
}

}  // namespace
}  // namespace orvalis
