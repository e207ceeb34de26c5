// SPDX-License-Identifier: MIT
#include "core/scale_by_power_of_ten.h"

namespace orvalis {

// Derivations: each entry is written as its 64-bit significand S and power of
// two P, value = S · 2^P, with S the exact power of ten rounded to 64 bits,
// to nearest (the tests recompute every entry with MPFR).
constinit const std::array<Extended, 32> kPowersOfTenUnits = {
    Extended::FromScaledSignificand(0x8000000000000000, -63),  // 10^0 = 8000000000000000 · 2^-63
    Extended::FromScaledSignificand(0xA000000000000000, -60),  // 10^1 = A000000000000000 · 2^-60
    Extended::FromScaledSignificand(0xC800000000000000, -57),  // 10^2 = C800000000000000 · 2^-57
    Extended::FromScaledSignificand(0xFA00000000000000, -54),  // 10^3 = FA00000000000000 · 2^-54
    Extended::FromScaledSignificand(0x9C40000000000000, -50),  // 10^4 = 9C40000000000000 · 2^-50
    Extended::FromScaledSignificand(0xC350000000000000, -47),  // 10^5 = C350000000000000 · 2^-47
    Extended::FromScaledSignificand(0xF424000000000000, -44),  // 10^6 = F424000000000000 · 2^-44
    Extended::FromScaledSignificand(0x9896800000000000, -40),  // 10^7 = 9896800000000000 · 2^-40
    Extended::FromScaledSignificand(0xBEBC200000000000, -37),  // 10^8 = BEBC200000000000 · 2^-37
    Extended::FromScaledSignificand(0xEE6B280000000000, -34),  // 10^9 = EE6B280000000000 · 2^-34
    Extended::FromScaledSignificand(0x9502F90000000000, -30),  // 10^10 = 9502F90000000000 · 2^-30
    Extended::FromScaledSignificand(0xBA43B74000000000, -27),  // 10^11 = BA43B74000000000 · 2^-27
    Extended::FromScaledSignificand(0xE8D4A51000000000, -24),  // 10^12 = E8D4A51000000000 · 2^-24
    Extended::FromScaledSignificand(0x9184E72A00000000, -20),  // 10^13 = 9184E72A00000000 · 2^-20
    Extended::FromScaledSignificand(0xB5E620F480000000, -17),  // 10^14 = B5E620F480000000 · 2^-17
    Extended::FromScaledSignificand(0xE35FA931A0000000, -14),  // 10^15 = E35FA931A0000000 · 2^-14
    Extended::FromScaledSignificand(0x8E1BC9BF04000000, -10),  // 10^16 = 8E1BC9BF04000000 · 2^-10
    Extended::FromScaledSignificand(0xB1A2BC2EC5000000, -7),   // 10^17 = B1A2BC2EC5000000 · 2^-7
    Extended::FromScaledSignificand(0xDE0B6B3A76400000, -4),   // 10^18 = DE0B6B3A76400000 · 2^-4
    Extended::FromScaledSignificand(0x8AC7230489E80000, 0),    // 10^19 = 8AC7230489E80000 · 2^0
    Extended::FromScaledSignificand(0xAD78EBC5AC620000, 3),    // 10^20 = AD78EBC5AC620000 · 2^3
    Extended::FromScaledSignificand(0xD8D726B7177A8000, 6),    // 10^21 = D8D726B7177A8000 · 2^6
    Extended::FromScaledSignificand(0x878678326EAC9000, 10),   // 10^22 = 878678326EAC9000 · 2^10
    Extended::FromScaledSignificand(0xA968163F0A57B400, 13),   // 10^23 = A968163F0A57B400 · 2^13
    Extended::FromScaledSignificand(0xD3C21BCECCEDA100, 16),   // 10^24 = D3C21BCECCEDA100 · 2^16
    Extended::FromScaledSignificand(0x84595161401484A0, 20),   // 10^25 = 84595161401484A0 · 2^20
    Extended::FromScaledSignificand(0xA56FA5B99019A5C8, 23),   // 10^26 = A56FA5B99019A5C8 · 2^23
    Extended::FromScaledSignificand(0xCECB8F27F4200F3A, 26),   // 10^27 = CECB8F27F4200F3A · 2^26
    Extended::FromScaledSignificand(0x813F3978F8940984, 30),   // 10^28 = 813F3978F8940984 · 2^30
    Extended::FromScaledSignificand(0xA18F07D736B90BE5, 33),   // 10^29 = A18F07D736B90BE5 · 2^33
    Extended::FromScaledSignificand(0xC9F2C9CD04674EDF, 36),   // 10^30 = C9F2C9CD04674EDF · 2^36
    Extended::FromScaledSignificand(0xFC6F7C4045812296, 39),   // 10^31 = FC6F7C4045812296 · 2^39
};

constinit const std::array<Extended, 15> kPowersOfTenThirtyTwos = {
    Extended::FromScaledSignificand(0x9DC5ADA82B70B59E, 43),   // 10^32 = 9DC5ADA82B70B59E · 2^43
    Extended::FromScaledSignificand(0xC2781F49FFCFA6D5, 149),  // 10^64 = C2781F49FFCFA6D5 · 2^149
    Extended::FromScaledSignificand(0xEFB3AB16C59B14A3, 255),  // 10^96 = EFB3AB16C59B14A3 · 2^255
    Extended::FromScaledSignificand(0x93BA47C980E98CE0, 362),  // 10^128 = 93BA47C980E98CE0 · 2^362
    Extended::FromScaledSignificand(0xB616A12B7FE617AA, 468),  // 10^160 = B616A12B7FE617AA · 2^468
    Extended::FromScaledSignificand(0xE070F78D3927556B, 574),  // 10^192 = E070F78D3927556B · 2^574
    Extended::FromScaledSignificand(0x8A5296FFE33CC930, 681),  // 10^224 = 8A5296FFE33CC930 · 2^681
    Extended::FromScaledSignificand(0xAA7EEBFB9DF9DE8E, 787),  // 10^256 = AA7EEBFB9DF9DE8E · 2^787
    Extended::FromScaledSignificand(0xD226FC195C6A2F8C, 893),  // 10^288 = D226FC195C6A2F8C · 2^893
    Extended::FromScaledSignificand(0x81842F29F2CCE376,
                                    1000),  // 10^320 = 81842F29F2CCE376 · 2^1000
    Extended::FromScaledSignificand(0x9FA42700DB900AD2,
                                    1106),  // 10^352 = 9FA42700DB900AD2 · 2^1106
    Extended::FromScaledSignificand(0xC4C5E310AEF8AA17,
                                    1212),  // 10^384 = C4C5E310AEF8AA17 · 2^1212
    Extended::FromScaledSignificand(0xF28A9C07E9B09C59,
                                    1318),  // 10^416 = F28A9C07E9B09C59 · 2^1318
    Extended::FromScaledSignificand(0x957A4AE1EBF7F3D4,
                                    1425),  // 10^448 = 957A4AE1EBF7F3D4 · 2^1425
    Extended::FromScaledSignificand(0xB83ED8DC0795A262,
                                    1531),  // 10^480 = B83ED8DC0795A262 · 2^1531
};

constinit const std::array<Extended, 9> kPowersOfTenFiveTwelves = {
    Extended::FromScaledSignificand(0xE319A0AEA60E91C7,
                                    1637),  // 10^512 = E319A0AEA60E91C7 · 2^1637
    Extended::FromScaledSignificand(0xC976758681750C17,
                                    3338),  // 10^1024 = C976758681750C17 · 2^3338
    Extended::FromScaledSignificand(0xB2B8353B3993A7E4,
                                    5039),  // 10^1536 = B2B8353B3993A7E4 · 2^5039
    Extended::FromScaledSignificand(0x9E8B3B5DC53D5DE5,
                                    6740),  // 10^2048 = 9E8B3B5DC53D5DE5 · 2^6740
    Extended::FromScaledSignificand(0x8CA554C020A1F0A6,
                                    8441),  // 10^2560 = 8CA554C020A1F0A6 · 2^8441
    Extended::FromScaledSignificand(0xF9895D25D88B5A8B,
                                    10141),  // 10^3072 = F9895D25D88B5A8B · 2^10141
    Extended::FromScaledSignificand(0xDD5DC8A2BF27F3F8,
                                    11842),  // 10^3584 = DD5DC8A2BF27F3F8 · 2^11842
    Extended::FromScaledSignificand(0xC46052028A20979B,
                                    13543),  // 10^4096 = C46052028A20979B · 2^13543
    Extended::FromScaledSignificand(0xAE3511626ED559F0,
                                    15244),  // 10^4608 = AE3511626ED559F0 · 2^15244
};

namespace {

// x scaled by 10^m, 1 <= m <= 5119, one table at a time: the units
// (10^(m mod 32)), then the thirty-twos (10^(32·k), k = (m div 32) mod 16),
// then the five-hundred-twelves (10^(512·j), j = m div 512). The units step
// always runs, 10^0 included; the others only when their power is not 1.
template <typename Step>
Extended ApplyPowersOfTen(Extended x, int m, Step step) {
  x = step(x, kPowersOfTenUnits[m % 32]);
  if (const int k = (m / 32) % 16; k != 0) x = step(x, kPowersOfTenThirtyTwos[k - 1]);
  if (const int j = m / 512; j != 0) x = step(x, kPowersOfTenFiveTwelves[j - 1]);
  return x;
}

}  // namespace

Extended ScaleByLargePowerOfTen(Arithmetic& arithmetic, Extended x, int n) {
  if (n > 0) {
    return ApplyPowersOfTen(
        x, n, [&](Extended value, Extended power) { return arithmetic.Multiply(value, power); });
  }
  // Far below every representable magnitude, denormals included.
  if (n <= -5120) return Extended();
  return ApplyPowersOfTen(
      x, -n, [&](Extended value, Extended power) { return arithmetic.Divide(value, power); });
}

}  // namespace orvalis
