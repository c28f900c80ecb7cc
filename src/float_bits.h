// Float comparisons decided on the bit patterns. On the handheld every float comparison
// is a library call; an integer test on the bits is one instruction. Each helper decides
// exactly what the float comparison it names decides, NaN and both zeros included.
#ifndef VEXA_FLOAT_BITS_H
#define VEXA_FLOAT_BITS_H

#include <bit>
#include <cstdint>

inline uint32_t float_bits(float f) { return std::bit_cast<uint32_t>(f); }

// The magnitude's bits: for two magnitudes that are not NaN, the integer order of these
// bits is the order of the values (the exponent sits above the fraction).
inline uint32_t magnitude_bits(float f) { return float_bits(f) & 0x7fffffffu; }

// f > 0 and finite: sign 0, not +0, exponent below all ones.
inline bool is_positive_finite(float f) { return float_bits(f) - 1u < 0x7f7fffffu; }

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
