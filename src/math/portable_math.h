// The sines, cosines, tangents and powers that Vexa's pictures depend on. With glibc
// (Linux, the console) they are the C library's own calls, exactly as written here;
// on Windows, where MinGW's library computes them with x87 instructions and is far off
// next to multiples of pi/2, they come from exact_math, correctly rounded. glibc's double
// results are within one ulp of those and, narrowed to float as Vexa keeps them, the
// same. There are only double functions, and a float argument is widened: a double
// result narrowed to float is not always the nearest float (it is rounded twice), but
// it is the same float on every target, which is what the pictures need.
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
inline double pow(double x, double y) {
  if constexpr (kOwnMath) return exact_math::pow(x, y);
  return std::pow(x, y);
}

}  // namespace portable_math

#endif
