// The sines, cosines, tangents and powers that Vexa's pictures depend on. With glibc
// (Linux, the console) they are the C library's own calls, exactly as written here;
// on Windows, where MinGW's library computes them with x87 instructions and is far off
// next to multiples of pi/2, they come from exact_math, correctly rounded. glibc's double
// results are within one ulp of those and, narrowed to float as Vexa keeps them, the
// same; its float sine and cosine are not always the nearest float (about 1 angle in
// 100), so there Windows keeps the nearest one. The overloads are std::'s: a float
// argument gives the float function.
#ifndef VEXA_PORTABLE_MATH_H
#define VEXA_PORTABLE_MATH_H

#include <cmath>

#include "exact_math.h"

namespace portable_math {

#ifdef _WIN32
inline constexpr bool kOwnMath = true;
#else
inline constexpr bool kOwnMath = false;
#endif

inline double sin(double x) {
  if constexpr (kOwnMath) return exact_math::sin(x);
  return std::sin(x);
}
inline double cos(double x) {
  if constexpr (kOwnMath) return exact_math::cos(x);
  return std::cos(x);
}
inline double tan(double x) {
  if constexpr (kOwnMath) return exact_math::tan(x);
  return std::tan(x);
}
inline float sin(float x) {
  if constexpr (kOwnMath) return exact_math::sin(x);
  return std::sin(x);
}
inline float cos(float x) {
  if constexpr (kOwnMath) return exact_math::cos(x);
  return std::cos(x);
}
inline double pow(double x, double y) {
  if constexpr (kOwnMath) return exact_math::pow(x, y);
  return std::pow(x, y);
}

}  // namespace portable_math

#endif
