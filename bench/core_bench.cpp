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
#include "core/decimal_form.h"
#include "core/format_number.h"
#include "core/parse_number.h"
#include "core/scale_by_power_of_ten.h"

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

// The digits of a text on average, for the cost per digit.
double DigitsPerText(const std::vector<std::string>& texts) {
  std::size_t digits = 0;
  for (const std::string& text : texts) {
    for (const char c : text) digits += c >= '0' && c <= '9' ? 1 : 0;
  }
  return static_cast<double>(digits) / static_cast<double>(texts.size());
}

void BM_ParseNumber(benchmark::State& state) {
  const std::vector<std::string>& texts = InputsFor(state).comma;
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(orvalis::ParseNumber(texts[i], U','));
    if (++i == texts.size()) i = 0;
  }
  // A label, not a counter: the CSV report wants a counter in every run.
  state.SetLabel(std::to_string(DigitsPerText(texts)) + " digits a text");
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

// --- The floor: the arithmetic alone. ----------------------------------------------

// An everyday text as its reading's arithmetic sees it: the digits as one
// integer and the power of ten that scales them ("0,86" is 86 and -2).
struct DigitsAndPower {
  std::uint64_t digits;
  int power;
};

std::vector<DigitsAndPower> DigitsAndPowers(const std::vector<std::string>& texts) {
  std::vector<DigitsAndPower> result;
  for (const std::string& text : texts) {
    DigitsAndPower each{0, 0};
    bool fraction = false;
    for (const char c : text) {
      if (c == ',') {
        fraction = true;
      } else {
        each.digits = each.digits * 10 + static_cast<std::uint64_t>(c - '0');
        if (fraction) --each.power;
      }
    }
    result.push_back(each);
  }
  return result;
}

// A reading's steps alone, with no text: the context, the digits loaded,
// scaled by their power of ten, the flags read and cleared. What remains of
// ParseNumber's time above this is the text's.
void BM_ParseNumberArithmetic(benchmark::State& state) {
  const std::vector<DigitsAndPower> inputs = DigitsAndPowers(kEveryday.comma);
  std::size_t i = 0;
  for (auto _ : state) {
    orvalis::Arithmetic arithmetic;
    const orvalis::Extended value = orvalis::ScaleByPowerOfTen(
        arithmetic, orvalis::Extended::FromUint64(inputs[i].digits), inputs[i].power);
    benchmark::DoNotOptimize(arithmetic.TakeFaults());
    benchmark::DoNotOptimize(value);
    if (++i == inputs.size()) i = 0;
  }
}

// A whole conversion's steps alone: both readings' arithmetic, the formula,
// the result reduced to its 15 digits, the faults looked at, in one context,
// with no text in or out.
void BM_ComputeVArithmetic(benchmark::State& state) {
  const std::vector<DigitsAndPower> inputs = DigitsAndPowers(kEveryday.comma);
  const orvalis::Extended secondsPerHour = orvalis::Extended::FromInteger(3600);
  const orvalis::Extended rhoC = orvalis::Extended::FromInteger(4186);
  std::size_t i = 0;
  for (auto _ : state) {
    const DigitsAndPower& q = inputs[i];
    const DigitsAndPower& dT = inputs[(i + 1) % inputs.size()];
    orvalis::Arithmetic arithmetic;
    const orvalis::Extended heat = arithmetic.Multiply(
        orvalis::ScaleByPowerOfTen(arithmetic, orvalis::Extended::FromUint64(q.digits), q.power),
        secondsPerHour);
    const orvalis::Extended flow = arithmetic.Multiply(
        orvalis::ScaleByPowerOfTen(arithmetic, orvalis::Extended::FromUint64(dT.digits), dT.power),
        rhoC);
    benchmark::DoNotOptimize(orvalis::ToDecimalForm(arithmetic, arithmetic.Divide(heat, flow)));
    // Looked at, not cleared: an inexact result's flag stays, as a
    // conversion leaves it.
    benchmark::DoNotOptimize(arithmetic.RaisedFaults());
    if (++i == inputs.size()) i = 0;
  }
}

// One division in a context of its own, its flags read and cleared after:
// range 0 divides 2 by 1, exactly; range 1 divides 1 by 3, which raises the
// inexact flag, so that the context must clear it (fnclex on x87). The
// difference is what clearing the flag costs a reading whose digits do not
// divide exactly, as "0,86" does not.
void BM_DivisionInContext(benchmark::State& state) {
  const orvalis::Extended dividend = orvalis::Extended::FromInteger(state.range(0) == 0 ? 2 : 1);
  const orvalis::Extended divisor = orvalis::Extended::FromInteger(state.range(0) == 0 ? 1 : 3);
  for (auto _ : state) {
    orvalis::Arithmetic arithmetic;
    benchmark::DoNotOptimize(arithmetic.Divide(dividend, divisor));
    benchmark::DoNotOptimize(arithmetic.TakeFaults());
  }
}

// --- The machine's clock. -----------------------------------------------------------

// 1000 additions, each waiting for the one before: 1000 cycles on every
// x86-64 and AArch64 core of the last decade (one cycle per dependent
// integer addition), so that the time per iteration gives the core's
// nanoseconds per cycle under the load of the moment. The virtual machines
// the benchmarks run on expose no cycle counter.
void BM_ThousandCycles(benchmark::State& state) {
  std::uint64_t n = 0;
  for (auto _ : state) {
#if defined(__x86_64__)
    asm volatile(".rept 1000\n\taddq $1, %0\n\t.endr" : "+r"(n));
#elif defined(__aarch64__)
    asm volatile(".rept 1000\n\tadd %0, %0, #1\n\t.endr" : "+r"(n));
#else
    state.SkipWithError("no cycle reference on this architecture");
    break;
#endif
  }
  benchmark::DoNotOptimize(n);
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
BENCHMARK(BM_ParseNumberArithmetic);
BENCHMARK(BM_ComputeVArithmetic);
BENCHMARK(BM_DivisionInContext)->Arg(0)->Arg(1);
BENCHMARK(BM_ThousandCycles);

}  // namespace

BENCHMARK_MAIN();
