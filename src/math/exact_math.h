// sin, cos, tan and pow computed by Vexa itself, correctly rounded: the result is the
// exact value rounded to nearest (computed to about 100 bits, then rounded once), so it
// depends on nothing but IEEE arithmetic and is the same on every target. Callers
// reach it through portable_math.h, which uses it where the C library is not glibc
// (tests/portable_math_test.cpp compares the two).
#ifndef VEXA_EXACT_MATH_H
#define VEXA_EXACT_MATH_H

namespace exact_math {

// Any double argument, exactly reduced by pi/2 however large it is.
double sin(double x);
double cos(double x);
double tan(double x);
// C's pow, special cases included; exact powers (and exact halfway cases) come out
// exactly rounded too.
double pow(double x, double y);

}  // namespace exact_math

#endif
