// Twice the signed area of a screen triangle as the renderer defines it: the integer
// coordinate differences converted to float, then dx1·dy2 - dx2·dy1 in single precision.
#ifndef VEXA_SCREEN_AREA_H
#define VEXA_SCREEN_AREA_H

#include <cstdint>

#include "float_bits.h"

inline float gl_screen_area_float(int dx1, int dy1, int dx2, int dy2) {
  return static_cast<float>(dx1) * static_cast<float>(dy2) - static_cast<float>(dx2) * static_cast<float>(dy1);
}

// The same from integer products: when both are exact floats (magnitude at most 2^24,
// always so in frames up to 4096 pixels), the float products equal them and the float
// difference is the integer difference rounded once to the nearest float, which one
// conversion gives. Soft float makes this much cheaper. Equal products (a zero area,
// whose sign the float form decides) and larger ones take the float form.
inline float gl_screen_area_int(int dx1, int dy1, int dx2, int dy2) {
  const int64_t a = int64_t{dx1} * dy2, b = int64_t{dx2} * dy1;
  constexpr int64_t kExact = int64_t{1} << 24;
  if (a != b && a >= -kExact && a <= kExact && b >= -kExact && b <= kExact)
    return static_cast<float>(static_cast<int32_t>(a - b));
  return gl_screen_area_float(dx1, dy1, dx2, dy2);
}

inline float gl_screen_area(int dx1, int dy1, int dx2, int dy2) {
  return kSoftFloat ? gl_screen_area_int(dx1, dy1, dx2, dy2) : gl_screen_area_float(dx1, dy1, dx2, dy2);
}

#endif
