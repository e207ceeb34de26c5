// SPDX-License-Identifier: MIT
// The page's module's sheet call (web/sheet_call.h), natively: inputs it
// must refuse, shapes whose products wrap in 32 bits, Excel's shapes and a
// result too large for the module's memory.
#include "web/sheet_call.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace orvalis::web {
namespace {

// An input of number cells: each argument's extents, then its values.
struct Argument {
  std::uint32_t rows, columns;
  std::vector<double> numbers;
};

std::vector<unsigned char> Input(const Argument& first, const Argument& second) {
  const SheetShape shape{{{first.rows, first.columns}, {second.rows, second.columns}, {0, 0}}};
  std::vector<unsigned char> bytes(sizeof shape);
  std::memcpy(bytes.data(), &shape, sizeof shape);
  std::u16string texts;
  for (const Argument* argument : {&first, &second}) {
    for (const double number : argument->numbers) {
      std::string text = std::to_string(static_cast<long long>(number));
      const SheetCellRecord record{SheetCellKind::kNumber, static_cast<std::uint32_t>(text.size()),
                                   number};
      const auto* at = reinterpret_cast<const unsigned char*>(&record);
      bytes.insert(bytes.end(), at, at + sizeof record);
      texts.append(text.begin(), text.end());
    }
  }
  const auto* at = reinterpret_cast<const unsigned char*>(texts.data());
  bytes.insert(bytes.end(), at, at + 2 * texts.size());
  return bytes;
}

const SheetOutput* Called(const std::vector<unsigned char>& input) {
  static SheetCall call;
  return call.Run(Quantity::kV, input.data(), input.size(), U',');
}

TEST(SheetCall, AProductOfExtentsThatWrapsIn32BitsIsRefused) {
  // 65,536 x 65,536 cells is 2^32, 0 in 32 bits: no input holds them.
  std::vector<unsigned char> input = Input({1, 1, {100}}, {1, 1, {20}});
  const std::uint32_t wide[2] = {65536, 65536};
  std::memcpy(input.data(), wide, sizeof wide);
  EXPECT_EQ(Called(input), nullptr);
}

TEST(SheetCall, AnInputShorterThanItsRecordsOrTextsIsRefused) {
  const std::vector<unsigned char> whole = Input({2, 1, {100, 10}}, {1, 1, {20}});
  ASSERT_NE(Called(whole), nullptr);
  for (const std::size_t cut : {std::size_t{0}, std::size_t{23}, whole.size() - 2 * 4 - 1,
                                whole.size() - 1}) {
    const std::vector<unsigned char> shorter(whole.begin(), whole.begin() + cut);
    EXPECT_EQ(Called(shorter), nullptr) << cut;
  }
}

TEST(SheetCall, TwoExtentsGiveTheLargerWithNotAvailableBeyondTheSmaller) {
  // =A1:A3*B1:B2 in Excel: three rows, the third #N/A.
  const SheetOutput* output = Called(Input({3, 1, {100, 10, 1}}, {2, 1, {20, 10}}));
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->rows, 3u);
  EXPECT_EQ(output->columns, 1u);
  EXPECT_EQ(output->kinds[0], 0);
  EXPECT_EQ(output->kinds[1], 0);
  EXPECT_EQ(output->kinds[2], (1 + static_cast<int>(design::SheetError::kNotAvailable)) | kSheetsOwnError);
  // 100 · 3600 / (20 · 4186) and 10 · 3600 / (10 · 4186), read at once.
  EXPECT_EQ(output->numbers[0], 4.30004777830865);
  EXPECT_EQ(output->numbers[1], 0.86000955566173);
}

TEST(SheetCall, AResultBeyondTheModulesMemoryIsOneNumError) {
  // A column of 2^13 crossed with a row of 2^12 is 2^25 elements, beyond 2^24.
  const SheetOutput* output =
      Called(Input({8192, 1, std::vector<double>(8192, 100)}, {1, 4096, std::vector<double>(4096, 20)}));
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->rows * output->columns, 1u);
  EXPECT_EQ(output->kinds[0], (1 + static_cast<int>(design::SheetError::kNumber)) | kSheetsOwnError);
  // Within it, every element.
  output = Called(Input({4096, 1, std::vector<double>(4096, 100)}, {1, 16, std::vector<double>(16, 20)}));
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->rows * output->columns, 4096u * 16);
}

}  // namespace
}  // namespace orvalis::web
