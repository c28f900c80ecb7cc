// A matrix row times a vector, summed left to right: ((m0·p0 + m1·p1) + m2·p2) + m3·p3.
// Projections and affine model-views hold many zero entries; on the handheld, where
// every float operation is a library call, the products with them are skipped.
#ifndef VEXA_MATRIX_ROWS_H
#define VEXA_MATRIX_ROWS_H

#include <cstdint>

#include "float_bits.h"
#include "zmath.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace vexa::rows {

// Soft float (the handheld): skipping a product saves a call. With hardware floats the
// full sums are as cheap as the tests that would skip them.
inline constexpr bool kSkipZeroTerms = kSoftFloat;

// Row i times (p0, p1, p2, p3).
inline float row_v4(const M4& m, int i, const float* p) {
  return ((m.m[i][0] * p[0] + m.m[i][1] * p[1]) + m.m[i][2] * p[2]) + m.m[i][3] * p[3];
}
// Row i times the point (p0, p1, p2, 1): the last term is m[i][3] itself.
inline float row_point(const M4& m, int i, const float* p) {
  return ((m.m[i][0] * p[0] + m.m[i][1] * p[1]) + m.m[i][2] * p[2]) + m.m[i][3];
}

// Bit j of nonzero[i] is set when m[i][j] is neither +0 nor -0.
struct Terms {
  uint8_t nonzero[4];
};
inline Terms terms_of(const M4& m) {
  Terms t{};
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      if (magnitude_bits(m.m[i][j]) != 0) t.nonzero[i] = static_cast<uint8_t>(t.nonzero[i] | (1u << j));
  return t;
}

inline bool all_finite(const float* p, int n) {
  for (int k = 0; k < n; k++)
    if ((float_bits(p[k]) & 0x7f800000u) == 0x7f800000u) return false;
  return true;
}

// row_v4 (kPoint false) or row_point (kPoint true) over the non-zero entries only, for
// a finite p. The same value: a zero entry times a finite p is ±0, which leaves a
// non-zero partial sum as it is and can change only the sign of a zero one, so both
// sums agree up to the sign of zeros at every step and a non-zero result is the same
// (an infinite one included). A zero result is taken from the full sum. A NaN result
// (opposite infinities) is NaN in both, though with soft float not always the same NaN;
// no NaN coordinate is ever mapped or drawn, and every test on one treats all NaNs alike.
template <bool kPoint>
inline float row_nonzero(const M4& m, int i, uint8_t nonzero, const float* p) {
  float s = 0.0f;
  bool started = false;
  for (int j = 0; j < 4; j++) {
    if (!(nonzero & (1u << j))) continue;
    const float term = kPoint && j == 3 ? m.m[i][3] : m.m[i][j] * p[j];
    s = started ? s + term : term;
    started = true;
  }
  if (magnitude_bits(s) != 0) return s;
  return kPoint ? row_point(m, i, p) : row_v4(m, i, p);
}

#if defined(__SSE2__)
// All four rows at once, lane i holding row i: the lanes multiply the matrix's columns by
// the vector's components and add them up in the rows' order, ((c0·p0 + c1·p1) + c2·p2)
// + c3·p3, in single precision as the scalar sums. (A NaN result is NaN in both forms,
// which NaN not fixed, as above.)
// Plain floats, read with unaligned loads: the context that keeps them comes from
// malloc, which on 32-bit Windows aligns to 8 bytes only.
struct Columns {
  float c[4][4];  // column j of the matrix: m[0][j] .. m[3][j]
  __m128 column(int j) const { return _mm_loadu_ps(c[j]); }
};
inline Columns columns_of(const M4& m) {
  Columns k;
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) k.c[j][i] = m.m[i][j];
  return k;
}
// The rows times the point (p0, p1, p2, 1), as row_point.
inline __m128 rows_point(const Columns& k, const float* p) {
  __m128 s = _mm_mul_ps(k.column(0), _mm_set1_ps(p[0]));
  s = _mm_add_ps(s, _mm_mul_ps(k.column(1), _mm_set1_ps(p[1])));
  s = _mm_add_ps(s, _mm_mul_ps(k.column(2), _mm_set1_ps(p[2])));
  return _mm_add_ps(s, k.column(3));
}
// The same with the point's x, y, z in lanes 0 to 2 of p.
inline __m128 rows_point(const Columns& k, __m128 p) {
  __m128 s = _mm_mul_ps(k.column(0), _mm_shuffle_ps(p, p, 0x00));
  s = _mm_add_ps(s, _mm_mul_ps(k.column(1), _mm_shuffle_ps(p, p, 0x55)));
  s = _mm_add_ps(s, _mm_mul_ps(k.column(2), _mm_shuffle_ps(p, p, 0xaa)));
  return _mm_add_ps(s, k.column(3));
}
// The rows times the four lanes of p, as row_v4.
inline __m128 rows_v4(const Columns& k, __m128 p) {
  __m128 s = _mm_mul_ps(k.column(0), _mm_shuffle_ps(p, p, 0x00));
  s = _mm_add_ps(s, _mm_mul_ps(k.column(1), _mm_shuffle_ps(p, p, 0x55)));
  s = _mm_add_ps(s, _mm_mul_ps(k.column(2), _mm_shuffle_ps(p, p, 0xaa)));
  return _mm_add_ps(s, _mm_mul_ps(k.column(3), _mm_shuffle_ps(p, p, 0xff)));
}
#endif

}  // namespace vexa::rows

#endif
