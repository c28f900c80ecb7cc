// A row summed over its non-zero entries only equals the full sum bit for bit, for every
// finite vector: zeros of both signs, products that overflow or cancel, and rows that
// are all zero included (a NaN from opposite infinities is a NaN in both). The four rows summed at once in vector lanes give the same.
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "matrix_rows.h"

namespace {

using vexa::rows::row_nonzero;
using vexa::rows::row_point;
using vexa::rows::row_v4;
using vexa::rows::terms_of;

// Same bits, or NaN in both: which NaN opposite infinities give is not fixed.
bool same_result(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (a != a && b != b);
}

float pick_value(std::mt19937& rng, bool allow_zero) {
  static const float specials[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 3e38f, -3e38f, 1e-38f, 1e-45f, -2.0f};
  const unsigned k = rng() % 8;
  if (k == 0 && allow_zero) return rng() % 2 ? 0.0f : -0.0f;
  if (k == 1) return specials[rng() % 10];
  if (k == 2) return std::uniform_real_distribution<float>(-1e20f, 1e20f)(rng);
  return std::uniform_real_distribution<float>(-4, 4)(rng);
}

TEST(MatrixRows, NonZeroTermsGiveTheFullSum) {
  std::mt19937 rng(99);
  long cancelled = 0;
  for (int n = 0; n < 400000; n++) {
    M4 m;
    for (auto& row : m.m)
      for (float& e : row) e = rng() % 3 == 0 ? (rng() % 2 ? 0.0f : -0.0f) : pick_value(rng, false);
    float p[4];
    for (float& f : p) f = pick_value(rng, true);
    if (n % 7 == 0) {  // a row whose terms cancel exactly: the sum is a zero of either sign
      m.m[0][0] = 1;
      m.m[0][1] = -1;
      p[1] = p[0];
      cancelled++;
    }
    const vexa::rows::Terms t = terms_of(m);
    for (int i = 0; i < 4; i++) {
      const float full = row_v4(m, i, p), part = row_nonzero<false>(m, i, t.nonzero[i], p);
      ASSERT_TRUE(same_result(part, full)) << n << " row " << i << ": " << part << " vs " << full;
      const float full_point = row_point(m, i, p), part_point = row_nonzero<true>(m, i, t.nonzero[i], p);
      ASSERT_TRUE(same_result(part_point, full_point)) << n << " row " << i << ": " << part_point << " vs " << full_point;
    }
  }
  EXPECT_GT(cancelled, 0);
}

#if defined(__SSE2__)
TEST(MatrixRows, FourRowsAtOnceGiveTheRowSums) {
  std::mt19937 rng(17);
  for (int n = 0; n < 200000; n++) {
    M4 m;
    for (auto& row : m.m)
      for (float& e : row) e = rng() % 4 == 0 ? (rng() % 2 ? 0.0f : -0.0f) : pick_value(rng, false);
    if (n % 100 == 0) m.m[rng() % 4][rng() % 4] = std::numeric_limits<float>::quiet_NaN();
    float p[4];
    for (float& f : p) f = pick_value(rng, true);
    if (n % 50 == 0) p[rng() % 4] = std::numeric_limits<float>::infinity();
    const vexa::rows::Columns k = vexa::rows::columns_of(m);
    float point[4], full[4];
    _mm_storeu_ps(point, vexa::rows::rows_point(k, p));
    _mm_storeu_ps(full, vexa::rows::rows_v4(k, _mm_loadu_ps(p)));
    for (int i = 0; i < 4; i++) {
      ASSERT_TRUE(same_result(point[i], row_point(m, i, p))) << n << " row " << i;
      ASSERT_TRUE(same_result(full[i], row_v4(m, i, p))) << n << " row " << i;
    }
  }
}
#endif

TEST(MatrixRows, TermsMarkEveryEntryThatIsNotAZero) {
  M4 m{};
  m.m[0][0] = -0.0f;
  m.m[1][2] = 1e-45f;
  m.m[2][3] = std::numeric_limits<float>::quiet_NaN();
  m.m[3][1] = -2;
  const vexa::rows::Terms t = terms_of(m);
  EXPECT_EQ(t.nonzero[0], 0);
  EXPECT_EQ(t.nonzero[1], 1 << 2);
  EXPECT_EQ(t.nonzero[2], 1 << 3);
  EXPECT_EQ(t.nonzero[3], 1 << 1);
}

}  // namespace
