// Float comparisons and conversions decided on the bit patterns. On the handheld every
// float comparison or conversion is a library call, an integer test on the bits one
// instruction. Each helper decides exactly what the float operation it names decides,
// NaN, infinities and both zeros included.
#ifndef VEXA_FLOAT_BITS_H
#define VEXA_FLOAT_BITS_H

#include <bit>
#include <cstdint>

// Soft float: no FPU, so the integer forms below pay. With hardware floats the float
// operations are single instructions and stay.
#if defined(__SOFTFP__)
inline constexpr bool kSoftFloat = true;
#else
inline constexpr bool kSoftFloat = false;
#endif

constexpr uint32_t float_bits(float f) { return std::bit_cast<uint32_t>(f); }

// The magnitude's bits: for two magnitudes that are not NaN, the integer order of these
// bits is the order of the values (the exponent sits above the fraction).
constexpr uint32_t magnitude_bits(float f) { return float_bits(f) & 0x7fffffffu; }

// f > 0 and finite: sign 0, not +0, exponent below all ones.
constexpr bool is_positive_finite(float f) { return float_bits(f) - 1u < 0x7f7fffffu; }

// !(f > 0): +0, a set sign bit (every negative, -0, a negative NaN) or a positive NaN.
// +inf is above 0.
constexpr bool not_above_zero_bits(uint32_t b) { return b - 1u >= 0x7f800000u; }

// The truncation toward zero of a float of magnitude below 2^31, given its bits: the
// integer part of 1.fraction x 2^e, with the sign applied.
constexpr int32_t truncate_bits(uint32_t b) {
  const int e = static_cast<int>((b >> 23) & 0xffu) - 127;
  if (e < 0) return 0;  // below 1 in magnitude
  const uint32_t m = (b & 0x7fffffu) | 0x800000u;
  const uint32_t whole = e >= 23 ? m << (e - 23) : m >> (23 - e);  // below 2^31: e <= 30
  return (b >> 31) ? -static_cast<int32_t>(whole) : static_cast<int32_t>(whole);
}

// Three floats and the bits kept of three others: the same bits, compared as integers
// (a memcmp would be a library call on the handheld).
inline bool same_bits3(const float* f, const uint32_t* bits) {
  return float_bits(f[0]) == bits[0] && float_bits(f[1]) == bits[1] && float_bits(f[2]) == bits[2];
}
inline void keep_bits3(uint32_t* bits, const float* f) {
  bits[0] = float_bits(f[0]);
  bits[1] = float_bits(f[1]);
  bits[2] = float_bits(f[2]);
}

#endif
