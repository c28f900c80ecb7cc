// Float to integer conversions that never overflow: a cast of an out-of-range float,
// or of NaN, to int is undefined behaviour, so every such conversion goes through here.
#ifndef VEXA_SATURATE_H
#define VEXA_SATURATE_H

#include <climits>
#include <cstdint>

// Truncates toward zero like a cast; NaN gives 0, values beyond int's range its ends.
// The in-range test comes first: it is the common case, and NaN fails it.
constexpr int gl_float_to_int_sat(float f) {
  if (f > -2147483648.0f && f < 2147483648.0f) return static_cast<int>(f);
  if (f >= 2147483648.0f) return INT_MAX;
  if (f <= -2147483648.0f) return INT_MIN;
  return 0;
}

// The same for double.
constexpr int gl_double_to_int_sat(double d) {
  if (!(d == d)) return 0;
  if (d >= 2147483648.0) return INT_MAX;
  if (d <= -2147483649.0) return INT_MIN;
  return static_cast<int>(d);
}

// Clamps to [0, 1]; NaN gives 0.
constexpr float gl_clamp01(float f) {
  if (!(f > 0.0f)) return 0.0f;  // also catches NaN
  return f < 1.0f ? f : 1.0f;
}

#endif
