// SPDX-License-Identifier: MIT
// Number texts for differential tests: built from the pieces of the syntax,
// with everyday values, long mantissas, extreme exponents and stray
// characters mixed in. Seeded, so every run sees the same texts.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

namespace orvalis::oracle {

class TextGenerator {
 public:
  explicit TextGenerator(std::uint64_t seed) : random_(seed) {}

  std::string Next() {
    std::string text;
    text += Pick({"", "", "", " ", "  "});
    text += Pick({"", "", "-", "+", "--", "x"});
    text += Digits(Below(4) == 0 ? Below(40) : Below(6));
    if (Below(3) != 0) text += Pick({",", ",", ",", ".", ",,"});
    text += Digits(Below(4) == 0 ? Below(40) : Below(8));
    if (Below(2) == 0) {
      text += Pick({"E", "e", "E", " E"});
      text += Pick({"", "-", "+", "-", "--"});
      text += Exponent();
    }
    text += Pick({"", "", "", " ", "  ", "\t", "a"});
    return text;
  }

  // What users type: a few digits, perhaps a fraction, rarely an exponent.
  std::string Everyday() {
    std::string text = Below(8) == 0 ? "-" : "";
    text += std::to_string(Below(Below(2) == 0 ? 100 : 100000));
    if (Below(2) == 0) text += "," + Digits(1 + Below(14));
    if (Below(10) == 0) text += "E" + std::to_string(static_cast<int>(Below(60)) - 30);
    return text;
  }

  // Either kind, mostly everyday ones.
  std::string Mixed() { return Below(3) == 0 ? Next() : Everyday(); }

 private:
  std::uint64_t Below(std::uint64_t n) { return random_() % n; }
  std::string Pick(std::initializer_list<const char*> choices) {
    return *(choices.begin() + Below(choices.size()));
  }
  std::string Digits(std::uint64_t count) {
    std::string digits;
    for (std::uint64_t k = 0; k < count; ++k) {
      digits += static_cast<char>('0' + (Below(4) == 0 ? 0 : Below(10)));
    }
    return digits;
  }
  std::string Exponent() {
    switch (Below(4)) {
      case 0: return std::to_string(Below(30));
      case 1: return std::to_string(4900 + Below(100));  // near the top and bottom
      case 2: return std::to_string(Below(5100));
      default: return "000" + std::to_string(Below(600));
    }
  }

  std::mt19937_64 random_;
};

}  // namespace orvalis::oracle
