// SPDX-License-Identifier: MIT
// What an implementation of the extended arithmetic offers: the interface
// that extended.h promises, stated once and checked against both
// implementations when they are compiled.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "core/extended/faults.h"

namespace orvalis {

template <typename E, typename A>
concept ExtendedArithmetic =
    std::is_trivially_copyable_v<E> && std::default_initializable<E> &&
    std::default_initializable<A> && !std::copyable<A> &&
    requires(const E value, A& arithmetic, const A& constArithmetic, bool negative,
             std::uint16_t biasedExponent, std::uint64_t significand, std::int32_t integer) {
  // Values: from a small integer, a 64-bit integer and raw fields, exactly.
  { E::FromInteger(integer) } -> std::same_as<E>;
  { E::FromUint64(significand) } -> std::same_as<E>;
  { E::FromFields(negative, biasedExponent, significand) } -> std::same_as<E>;
  // The fields, and the sign changes that are exact and raise nothing.
  { value.negative() } -> std::same_as<bool>;
  { value.biasedExponent() } -> std::same_as<std::uint16_t>;
  { value.significand() } -> std::same_as<std::uint64_t>;
  { value.Negated() } -> std::same_as<E>;
  { value.Magnitude() } -> std::same_as<E>;
  // The operations, each rounded once, and the fault flags they raise.
  { arithmetic.Multiply(value, value) } -> std::same_as<E>;
  { arithmetic.MultiplyByTen(value) } -> std::same_as<E>;
  { arithmetic.Divide(value, value) } -> std::same_as<E>;
  { arithmetic.Add(value, value) } -> std::same_as<E>;
  { arithmetic.RoundToInteger(value) } -> std::same_as<E>;
  { arithmetic.Less(value, value) } -> std::same_as<bool>;
  { arithmetic.RoundToInt64(value) } -> std::same_as<std::int64_t>;
  { constArithmetic.RaisedFaults() } -> std::same_as<Faults>;
  { arithmetic.TakeFaults() } -> std::same_as<Faults>;
};

}  // namespace orvalis
