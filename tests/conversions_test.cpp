// SPDX-License-Identifier: MIT
#include "core/conversions.h"

#include <gtest/gtest.h>

#include <string>

#include "core/errors.h"
#include "tests/oracle/extended_oracle.h"
#include "tests/oracle/text_generator.h"

namespace orvalis {
namespace {

// Feeds pairs of generated texts to Convert and to the oracle's model, and requires the same
// outcome from both: equal result bits on success, an equal error message on failure.
TEST(Conversions, AgreeWithModelOnGeneratedTexts) {
  oracle::TextGenerator generator(4186);
  int succeeded = 0;
  for (int k = 0; k < 30000; ++k) {
    const Conversion& conversion = kConversions[k % 3];
    // Separate declarators fix the order of the two draws; as arguments of one call they could be
    // evaluated in either order.
    const std::string first = generator.Mixed(), second = generator.Mixed();
    const oracle::ModelOutcome expected = oracle::ModelConvert(conversion.word, first, second, ',');
    const ConversionOutcome outcome = Convert(conversion.quantity, first, second, U',');
    oracle::ModelOutcome actual;
    if (outcome.succeeded()) {
      actual.value = oracle::BitsOf(outcome.value);
      // Formats the value Convert itself returned, so a mismatch here points to the text and not
      // to the arithmetic, which is compared below.
      ASSERT_EQ(outcome.text, oracle::ModelFormat(*actual.value, ','));
    } else {
      actual.message = outcome.error->message;
    }
    // A failed conversion leaves the value empty, so this also catches one side succeeding where
    // the other fails.
    ASSERT_EQ(actual.value, expected.value)
        << conversion.word << " \"" << first << "\" \"" << second << "\"";
    ASSERT_EQ(actual.message, expected.message)
        << conversion.word << " \"" << first << "\" \"" << second << "\"";
    succeeded += actual.value.has_value();
  }
  // Guards against a run that compares mostly errors: over a third of the 30000 rounds must yield
  // a number.
  EXPECT_GT(succeeded, 10000);
}

}  // namespace
}  // namespace orvalis
