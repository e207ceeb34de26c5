// SPDX-License-Identifier: MIT
// A thread starts with whatever x87 precision its platform gives it: 64 bits
// on Linux, 53 bits on 64-bit Windows (control word 027F; Wine starts it at
// 64 bits, so the thread here sets Windows' word itself). The conversions set
// their own mode, so such a thread gets the same digits and bits as any other
// and keeps its own control word.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "core/conversions.h"
#include "core/exact_bits.h"
#include "tests/x87_state.h"

// Only where there is an x87 unit: elsewhere there is no precision to set.
#if defined(ORVALIS_TESTS_HAVE_X87)
namespace orvalis {
namespace {

// Every exception masked, round to nearest, 53-bit precision (bits 8-9 = 10).
constexpr std::uint16_t kWindowsThreadControlWord = 0x027F;

struct InThread {
  std::string text;
  std::string bits;
  std::uint16_t controlWordBefore = 0;
  std::uint16_t controlWordAfter = 0;
};

InThread ConvertInNewThread() {
  InThread result;
  std::thread thread([&result] {
    testing_x87::SetControlWord(kWindowsThreadControlWord);
    result.controlWordBefore = testing_x87::ControlWord();
    const ConversionOutcome outcome = ComputeV("1", "1", U',');
    result.text = outcome.text;
    result.bits = ExactBits(outcome.value);
    result.controlWordAfter = testing_x87::ControlWord();
  });
  thread.join();
  return result;
}

TEST(NewThread, FiftyThreeBitThreadGetsTheSameDigitsAndBits) {
  const InThread result = ConvertInNewThread();
  // 3600 / 4186 rounded to 64 bits: DC299613D08AF26C · 2^-64; rounded to 53
  // bits (the low 11 bits, 26C, below half of 800, dropped) it would end
  // ...F000.
  EXPECT_EQ(result.text, "0,86000955566173");
  EXPECT_EQ(result.bits, "3FFEDC299613D08AF26C");
  EXPECT_EQ(result.controlWordBefore, kWindowsThreadControlWord);
  EXPECT_EQ(result.controlWordAfter, kWindowsThreadControlWord);
}

}  // namespace
}  // namespace orvalis
#endif
