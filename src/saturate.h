// Float to integer conversions that never overflow: a cast of an out-of-range float,
// or of NaN, to int is undefined behaviour, so every such conversion goes through here.
// Each has a float form and, for soft float, an integer form on the bits that gives the
// same result for every float (saturate_test compares them over every bit pattern).
#ifndef VEXA_SATURATE_H
#define VEXA_SATURATE_H

#include <climits>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "float_bits.h"

// Truncates toward zero like a cast; NaN gives 0, values beyond int's range its ends.
// The in-range test comes first: it is the common case, and NaN fails it.
constexpr int gl_float_to_int_sat_float(float f) {
  if (f > -2147483648.0f && f < 2147483648.0f) return static_cast<int>(f);
  if (f >= 2147483648.0f) return INT_MAX;
  if (f <= -2147483648.0f) return INT_MIN;
  return 0;
}
// The same on the bits: magnitude below 2^31 (bits below those of 2^31) truncates, NaN
// (bits above infinity's) gives 0, anything else saturates by its sign.
constexpr int gl_float_to_int_sat_bits(float f) {
  const uint32_t b = float_bits(f), mag = b & 0x7fffffffu;
  if (mag < 0x4f000000u) return truncate_bits(b);
  if (mag > 0x7f800000u) return 0;
  return (b >> 31) ? INT_MIN : INT_MAX;
}
#if defined(__SSE2__)
// The same with the processor's truncating conversion, which is exact below 2^31 in
// magnitude and gives INT_MIN for every other value and NaN: the float form decides
// where it gives INT_MIN.
inline int gl_float_to_int_sat_sse(float f) {
  const int i = _mm_cvttss_si32(_mm_set_ss(f));
  return i != INT_MIN ? i : gl_float_to_int_sat_float(f);
}
#endif
constexpr int gl_float_to_int_sat(float f) {
#if defined(__SSE2__)
  if (!std::is_constant_evaluated()) return gl_float_to_int_sat_sse(f);
#endif
  return kSoftFloat ? gl_float_to_int_sat_bits(f) : gl_float_to_int_sat_float(f);
}

// The same for double.
constexpr int gl_double_to_int_sat(double d) {
  if (!(d == d)) return 0;
  if (d >= 2147483648.0) return INT_MAX;
  if (d <= -2147483649.0) return INT_MIN;
  return static_cast<int>(d);
}

// A mapped column or row held inside the frame: the value that saturating, truncating
// and clamping to [0, size - 1] give, with fewer tests on the common path. Zero, a
// negative value and NaN give 0, so the cast only ever sees (0, 2^31). A frame without
// pixels has no inside: the -1 it gives is never drawn (clip.cpp draws nothing there).
constexpr int gl_float_to_pixel_float(float f, int size) {
  if (!(f > 0.0f)) return 0;
  if (!(f < 2147483648.0f)) return size - 1;
  const int i = static_cast<int>(f);
  return i < size ? i : size - 1;
}
// The same on the bits: among values above 0, f >= 2^31 has the bits of 2^31 or more.
constexpr int gl_float_to_pixel_bits(float f, int size) {
  const uint32_t b = float_bits(f);
  if (not_above_zero_bits(b)) return 0;
  if (b >= 0x4f000000u) return size - 1;
  const int i = truncate_bits(b);
  return i < size ? i : size - 1;
}
#if defined(__SSE2__)
// The same with the truncating conversion: a result from 0 to size - 1 comes from a
// value above -1 and below size, which the float form takes to the same column (a value
// above -1 and not above 0 to 0, any other to its truncation); it decides the rest.
inline int gl_float_to_pixel_sse(float f, int size) {
  const int i = _mm_cvttss_si32(_mm_set_ss(f));
  return static_cast<unsigned>(i) < static_cast<unsigned>(size) ? i : gl_float_to_pixel_float(f, size);
}
#endif
constexpr int gl_float_to_pixel(float f, int size) {
#if defined(__SSE2__)
  if (!std::is_constant_evaluated()) return gl_float_to_pixel_sse(f, size);
#endif
  return kSoftFloat ? gl_float_to_pixel_bits(f, size) : gl_float_to_pixel_float(f, size);
}

// Clamps to [0, 1]; NaN gives 0.
constexpr float gl_clamp01_float(float f) {
  if (!(f > 0.0f)) return 0.0f;  // also catches NaN
  return f < 1.0f ? f : 1.0f;
}
// The same on the bits: below 1 is below 1's bits among the values above 0.
constexpr float gl_clamp01_bits(float f) {
  const uint32_t b = float_bits(f);
  if (not_above_zero_bits(b)) return 0.0f;
  return b < 0x3f800000u ? f : 1.0f;
}
constexpr float gl_clamp01(float f) { return kSoftFloat ? gl_clamp01_bits(f) : gl_clamp01_float(f); }

#endif
