// SPDX-License-Identifier: MIT
// The spreadsheet functions ORVALIS.V, ORVALIS.Q and ORVALIS.DT as a
// spreadsheet's function wizard describes them, in Czech and in English: the
// function, each of its two quantities, and the third argument that asks for
// the text instead of the number. Texts are UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/conversions.h"

namespace orvalis::design {

enum class SheetLanguage : std::uint8_t { kCzech, kEnglish };

// What the wizard shows of one function, or of one argument.
struct SheetText {
  std::string_view name;
  std::string_view description;
};

// The functions' namespace: a user types ORVALIS.V.
inline constexpr std::string_view kSheetNamespace = "ORVALIS";

struct SheetFunction {
  Quantity quantity;
  // The name a user types, the same in every language: the namespace, a
  // full stop, and the function's own name.
  std::string_view name;
  // The description by SheetLanguage.
  std::array<std::string_view, 2> description;
};

inline constexpr std::array<SheetFunction, 3> kSheetFunctions = {{
    {Quantity::kV,
     "ORVALIS.V",
     {"Objemový průtok V [m3/hod] z tepelného výkonu Q [kW] a teplotního spádu dT [K], se "
      "stejnými číslicemi jako program Orvalis: v 80bitové aritmetice, do poslední číslice.",
      "Volume flow V [m3/h] from heat power Q [kW] and temperature difference dT [K], with the "
      "same digits as the Orvalis program: in 80-bit arithmetic, to the last digit."}},
    {Quantity::kQ,
     "ORVALIS.Q",
     {"Tepelný výkon Q [kW] z objemového průtoku V [m3/hod] a teplotního spádu dT [K], se "
      "stejnými číslicemi jako program Orvalis: v 80bitové aritmetice, do poslední číslice.",
      "Heat power Q [kW] from volume flow V [m3/h] and temperature difference dT [K], with the "
      "same digits as the Orvalis program: in 80-bit arithmetic, to the last digit."}},
    {Quantity::kDT,
     "ORVALIS.DT",
     {"Teplotní spád dT [K] z tepelného výkonu Q [kW] a objemového průtoku V [m3/hod], se "
      "stejnými číslicemi jako program Orvalis: v 80bitové aritmetice, do poslední číslice.",
      "Temperature difference dT [K] from heat power Q [kW] and volume flow V [m3/h], with the "
      "same digits as the Orvalis program: in 80-bit arithmetic, to the last digit."}},
}};

// What Calc's Function Wizard adds to each function's description, by
// SheetLanguage, around the function's name. Calc hands an add-in a range
// whole, where its own operators take the formula's row of it: a range in a
// plain cell gives the range's first result in every cell it is filled into.
struct SheetAdvice {
  std::string_view before;
  std::string_view after;
};
inline constexpr std::array<SheetAdvice, 2> kCalcOverAColumn = {{
    {" Pro sloupec vyplňte dolů =", "(A2;B2), nebo zadejte jeden maticový vzorec přes sloupec."},
    {" For a column, fill =", "(A2;B2) down, or enter one array formula over the column."},
}};

// An argument that is a quantity, by Quantity and then SheetLanguage: named
// by the quantity's symbol, described by what it is and what it takes.
inline constexpr std::array<std::array<std::string_view, 2>, 3> kQuantityArgument = {{
    {"Objemový průtok v m3/hod: číslo, text nebo oblast buněk",
     "Volume flow in m3/h: a number, a text or a range of cells"},
    {"Tepelný výkon v kW: číslo, text nebo oblast buněk",
     "Heat power in kW: a number, a text or a range of cells"},
    {"Teplotní spád v K: číslo, text nebo oblast buněk",
     "Temperature difference in K: a number, a text or a range of cells"},
}};

// The third argument, by SheetLanguage; optional.
inline constexpr std::array<SheetText, 2> kTextArgument = {{
    {"jako_text",
     "PRAVDA: místo čísla text, který ukáže program Orvalis: výsledek, nebo chybové "
     "hlášení"},
    {"as_text",
     "TRUE: instead of a number, the text the Orvalis program shows: the result or the "
     "error's message"},
}};

constexpr bool SheetFunctionsInOrderOfQuantity() {
  for (std::size_t i = 0; i < kSheetFunctions.size(); ++i) {
    if (static_cast<std::size_t>(kSheetFunctions[i].quantity) != i) return false;
  }
  return true;
}
static_assert(SheetFunctionsInOrderOfQuantity(), "kSheetFunctions is indexed by Quantity");

inline constexpr const SheetFunction& SheetFunctionOf(Quantity quantity) {
  return kSheetFunctions[static_cast<std::size_t>(quantity)];
}

// The function's own name, without the namespace: "V".
inline constexpr std::string_view SheetOwnName(Quantity quantity) {
  return SheetFunctionOf(quantity).name.substr(kSheetNamespace.size() + 1);
}

constexpr bool SheetNamesInTheNamespace() {
  for (const SheetFunction& function : kSheetFunctions) {
    if (function.name.substr(0, kSheetNamespace.size() + 1) != "ORVALIS.") return false;
  }
  return kSheetNamespace == "ORVALIS";
}
static_assert(SheetNamesInTheNamespace(), "every function's name is the namespace's");

// The wizard's name and description of argument `index` (0, 1 or 2) of the
// function of `quantity`.
inline constexpr SheetText SheetArgument(Quantity quantity, std::size_t index,
                                         SheetLanguage language) {
  const auto l = static_cast<std::size_t>(language);
  if (index == 2) return kTextArgument[l];
  const Conversion& conversion = ConversionOf(quantity);
  const Quantity given = index == 0 ? conversion.first : conversion.second;
  return {ConversionOf(given).symbol, kQuantityArgument[static_cast<std::size_t>(given)][l]};
}

}  // namespace orvalis::design
