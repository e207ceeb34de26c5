// SPDX-License-Identifier: MIT
// The core's reading, writing and conversions beside glibc doing the same
// jobs in the same binary: strtold for reading, snprintf("%.15Lg") for
// writing, both for a whole conversion. Each pair runs on the same inputs;
// ratios are printed by bench/core.sh.
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/conversions.h"
#include "core/format_number.h"
#include "core/parse_number.h"

namespace {

// The texts each reading runs on: everyday ones as users type them, and
// extreme ones (30-digit mantissas, exponents near ±4932, subnormal values).
// glibc reads the C locale's full stop, so its texts use one.
struct Inputs {
  std::vector<std::string> comma;
  std::vector<std::string> point;
};

Inputs MakeInputs(std::vector<std::string> texts) {
  Inputs inputs;
  for (std::string& text : texts) {
    inputs.comma.push_back(text);
    for (char& c : text) {
      if (c == ',') c = '.';
    }
    inputs.point.push_back(text);
  }
  return inputs;
}

const Inputs kEveryday = MakeInputs({"100", "20", "2,5", "0,86000955566173"});
const Inputs kExtreme = MakeInputs({"123456789012345678901234567890", "1,18973149535723E4932",
                                    "3,36210314311209E-4932", "4,9E-4945", "9,99999999999999E4931",
                                    "0,000000000000000000000000000001234567890123456789"});

// The values each writing runs on, read once by glibc.
std::vector<long double> Values(const Inputs& inputs) {
  std::vector<long double> values;
  for (const std::string& text : inputs.point)
    values.push_back(std::strtold(text.c_str(), nullptr));
  return values;
}

const Inputs& InputsFor(const benchmark::State& state) {
  return state.range(0) == 0 ? kEveryday : kExtreme;
}

// --- Reading. --------------------------------------------------------------------

void BM_ParseNumber(benchmark::State& state) {
  const std::vector<std::string>& texts = InputsFor(state).comma;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(orvalis::ParseNumber(texts[i], U','));
    if (++i == texts.size()) i = 0;
  }
}

void BM_StrtoldBaseline(benchmark::State& state) {
  const std::vector<std::string>& texts = InputsFor(state).point;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::strtold(texts[i].c_str(), nullptr));
    if (++i == texts.size()) i = 0;
  }
}

// --- Writing. --------------------------------------------------------------------

void BM_FormatNumber(benchmark::State& state) {
  std::vector<orvalis::Extended> values;
  for (const std::string& text : InputsFor(state).comma)
    values.push_back(*orvalis::ParseNumber(text, U','));
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(orvalis::FormatNumber(values[i], U','));
    if (++i == values.size()) i = 0;
  }
}

void BM_SnprintfBaseline(benchmark::State& state) {
  const std::vector<long double> values = Values(InputsFor(state));
  std::size_t i = 0;
  char text[64];
  for (auto _ : state) {
    std::snprintf(text, sizeof text, "%.15Lg", values[i]);
    benchmark::DoNotOptimize(std::string(text));
    if (++i == values.size()) i = 0;
  }
}

// --- Whole conversions: two texts in, one text out. -----------------------------

// Pairs whose conversion fails (an overflow among the extreme ones) are part
// of the work too.
template <orvalis::Quantity kQuantity>
void BM_Compute(benchmark::State& state) {
  const std::vector<std::string>& texts = InputsFor(state).comma;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        orvalis::Convert(kQuantity, texts[i], texts[(i + 1) % texts.size()], U','));
    if (++i == texts.size()) i = 0;
  }
}

// strtold twice, the formula, snprintf: the same job done by glibc.
void BM_ConversionBaseline(benchmark::State& state) {
  const std::vector<std::string>& texts = InputsFor(state).point;
  std::size_t i = 0;
  char text[64];
  for (auto _ : state) {
    const long double q = std::strtold(texts[i].c_str(), nullptr);
    const long double dT = std::strtold(texts[(i + 1) % texts.size()].c_str(), nullptr);
    std::snprintf(text, sizeof text, "%.15Lg", q * 3600 / (dT * 4186));
    benchmark::DoNotOptimize(std::string(text));
    if (++i == texts.size()) i = 0;
  }
}

// Range 0: everyday inputs; 1: extreme ones.
BENCHMARK(BM_ParseNumber)->Arg(0)->Arg(1);
BENCHMARK(BM_StrtoldBaseline)->Arg(0)->Arg(1);
BENCHMARK(BM_FormatNumber)->Arg(0)->Arg(1);
BENCHMARK(BM_SnprintfBaseline)->Arg(0)->Arg(1);
BENCHMARK(BM_Compute<orvalis::Quantity::kV>)->Name("BM_ComputeV")->Arg(0)->Arg(1);
BENCHMARK(BM_Compute<orvalis::Quantity::kQ>)->Name("BM_ComputeQ")->Arg(0)->Arg(1);
BENCHMARK(BM_Compute<orvalis::Quantity::kDT>)->Name("BM_ComputeDT")->Arg(0)->Arg(1);
BENCHMARK(BM_ConversionBaseline)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
