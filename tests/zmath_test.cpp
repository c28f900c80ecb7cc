// Matrix and vector arithmetic: exact products and inverses, pivoting, singular
// inputs, normalisation (including lengths whose square overflows) and outputs that
// are the same object as an input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "zmath.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

M4 rows(std::initializer_list<float> v) {
  M4 r{};
  int i = 0;
  for (float f : v) r.m[i / 4][i % 4] = f, i++;
  return r;
}

template <typename T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <typename T>
std::string dump(const T& t) {
  const float* f = reinterpret_cast<const float*>(&t);
  std::string s;
  for (size_t i = 0; i < sizeof(T) / sizeof(float); i++) s += std::to_string(f[i]) + " ";
  return s;
}

const M4 kIdentity = rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
const M4 kTranslate123 = rows({1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1});
const M4 kScale2 = rows({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
// General, invertible, not symmetric: results that carry rounding, for aliasing checks.
const M4 kA = rows({0.3f, -1.7f, 2.1f, 0.9f, 1.1f, 0.25f, -0.6f, 3.3f,
                    -2.2f, 0.8f, 1.9f, -0.4f, 0.5f, 1.3f, -0.7f, 2.6f});
const M4 kB = rows({1.5f, 0.2f, -0.3f, 4.1f, -0.9f, 2.4f, 0.7f, 0.1f,
                    0.6f, -1.1f, 3.2f, -2.5f, 0.05f, 0.45f, -0.35f, 1.0f});

TEST(ZMath, IdentityAndIsId) {
  M4 a = kA;
  gl_M4_Id(&a);
  EXPECT_TRUE(same_bits(a, kIdentity));
  EXPECT_EQ(gl_M4_IsId(&a), 1);

  struct Case {
    int row, col;
    float value;
    int expected;
  } cases[] = {
      {0, 1, -0.0f, 1},       // -0 compares equal to 0
      {3, 2, -0.0f, 1},
      {2, 2, 1.0000001f, 0},  // one ulp off on the diagonal
      {0, 0, kNaN, 0},
      {1, 3, kNaN, 0},
      {3, 3, kNaN, 0},
      {3, 0, 1e-30f, 0},
  };
  for (const Case& c : cases) {
    M4 m = kIdentity;
    m.m[c.row][c.col] = c.value;
    EXPECT_EQ(gl_M4_IsId(&m), c.expected) << c.row << "," << c.col << " = " << c.value;
  }
  M4 zero{};
  EXPECT_EQ(gl_M4_IsId(&zero), 0);
}

TEST(ZMath, ProductsWithKnownResults) {
  M4 c;
  gl_M4_Mul(&c, &kTranslate123, &kScale2);  // scale first, then translate
  EXPECT_TRUE(same_bits(c, rows({2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1}))) << dump(c);
  gl_M4_Mul(&c, &kScale2, &kTranslate123);  // the translation is scaled too
  EXPECT_TRUE(same_bits(c, rows({2, 0, 0, 2, 0, 2, 0, 4, 0, 0, 2, 6, 0, 0, 0, 1}))) << dump(c);

  // Each element is 0 + a[i][0]b[0][j] + ... + a[i][3]b[3][j], left to right: here
  // (0 + 1) + 1e8 rounds back to 1e8, which the -1e8 then cancels; another order gives 1.
  const M4 a = rows({1, 1e8f, -1e8f, 0, -1, -1, -1, -1, 0, 0, 0, 0, 0, 0, 0, 0});
  const M4 b = rows({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  gl_M4_Mul(&c, &a, &b);
  EXPECT_EQ(c.m[0][0], 0.0f);
  // A row of -0 products still sums to +0, because the sum starts from +0.
  EXPECT_EQ(c.m[1][1], 0.0f);
  EXPECT_FALSE(std::signbit(c.m[1][1]));

  // c = c×b with the old c on the left; b is untouched.
  M4 left = kTranslate123;
  M4 right = kScale2;
  gl_M4_MulLeft(&left, &right);
  EXPECT_TRUE(same_bits(left, rows({2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1})));
  EXPECT_TRUE(same_bits(right, kScale2));
  M4 ab;
  gl_M4_Mul(&ab, &kA, &kB);
  left = kA;
  gl_M4_MulLeft(&left, &kB);
  EXPECT_TRUE(same_bits(left, ab));
}

TEST(ZMath, MatrixTimesVector) {
  // Row 3 is garbage: the 3-vector transforms never read it.
  M4 m = rows({2, 0, 0, 1, 0, 3, 0, 2, 0, 0, 4, 3, 9, 9, 9, 9});
  const V3 p = gl_V3_New(1, 1, 1);
  V3 r;
  gl_MulM4V3(&r, &m, &p);
  EXPECT_TRUE(same_bits(r, gl_V3_New(3, 5, 7)));
  gl_MulM3V3(&r, &m, &p);
  EXPECT_TRUE(same_bits(r, gl_V3_New(2, 3, 4)));

  const V4 q = gl_V4_New(1, 1, 1, 2);
  V4 s;
  gl_M4_MulV4(&s, &m, &q);
  EXPECT_TRUE(same_bits(s, gl_V4_New(4, 7, 10, 45)));

  // A product applied to a vector applies the right factor first.
  M4 ts;
  gl_M4_Mul(&ts, &kTranslate123, &kScale2);
  const V4 one = gl_V4_New(1, 1, 1, 1);
  gl_M4_MulV4(&s, &ts, &one);
  EXPECT_TRUE(same_bits(s, gl_V4_New(3, 4, 5, 1)));

  M4 t;
  gl_M4_Transpose(&t, &kA);
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) EXPECT_EQ(t.m[i][j], kA.m[j][i]);

  V3 moved = gl_V3_New(0, 0, 0);
  gl_MoveV3(&moved, &p);
  EXPECT_TRUE(same_bits(moved, p));
  M4 copy{};
  gl_M4_Move(&copy, &kA);
  EXPECT_TRUE(same_bits(copy, kA));
}

TEST(ZMath, InverseOfKnownMatrices) {
  struct Case {
    const char* name;
    M4 m, inverse;
  } cases[] = {
      {"identity", kIdentity, kIdentity},
      {"scale and translate",
       rows({2, 0, 0, 1, 0, 4, 0, 2, 0, 0, 8, 3, 0, 0, 0, 1}),
       rows({0.5f, 0, 0, -0.5f, 0, 0.25f, 0, -0.5f, 0, 0, 0.125f, -0.375f, 0, 0, 0, 1})},
      // m[0][0] = 0 forces row exchanges; a permutation's inverse is its transpose.
      {"permutation",
       rows({0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0}),
       rows({0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0})},
  };
  for (const Case& c : cases) {
    M4 m = c.m;
    M4 r;
    EXPECT_EQ(Matrix_Inv(&r.m[0][0], &m.m[0][0], 4), 0) << c.name;
    EXPECT_TRUE(same_bits(r, c.inverse)) << c.name << ": " << dump(r);
    EXPECT_TRUE(same_bits(m, kIdentity)) << c.name << ": m is reduced to the identity";

    M4 a;
    gl_M4_Inv(&a, &c.m);
    EXPECT_TRUE(same_bits(a, c.inverse)) << c.name;
  }

  // The size is a parameter: [[2, 1], [1, 1]] has the exact inverse [[1, -1], [-1, 2]].
  float m2[4] = {2, 1, 1, 1};
  float r2[4];
  EXPECT_EQ(Matrix_Inv(r2, m2, 2), 0);
  EXPECT_EQ(r2[0], 1.0f);
  EXPECT_EQ(r2[1], -1.0f);
  EXPECT_EQ(r2[2], -1.0f);
  EXPECT_EQ(r2[3], 2.0f);
  // n = 0 or less touches nothing and succeeds (n·n of a negative n is positive).
  for (int n : {0, -1, -2}) {
    float rn[4] = {7, 7, 7, 7};
    float mn[4] = {5, 5, 5, 5};
    EXPECT_EQ(Matrix_Inv(rn, mn, n), 0) << n;
    for (int i = 0; i < 4; i++) {
      EXPECT_EQ(rn[i], 7.0f) << "n " << n << " element " << i;
      EXPECT_EQ(mn[i], 5.0f) << "n " << n << " element " << i;
    }
  }

  // A general matrix: the product with its inverse is the identity to float precision,
  // and b survives.
  M4 inv, prod;
  const M4 b = kA;
  gl_M4_Inv(&inv, &b);
  EXPECT_TRUE(same_bits(b, kA));
  gl_M4_Mul(&prod, &kA, &inv);
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) EXPECT_NEAR(prod.m[i][j], i == j ? 1.0f : 0.0f, 2e-6f) << i << j;
}

TEST(ZMath, PivotTiesKeepTheUpperRow) {
  // Column 0 holds 0, 2, -2: the pivot is the 2 of row 1 (|-2| is not strictly
  // larger). Column 2 then has no non-zero pivot, so the elimination stops there and
  // its state shows which row was taken: with row 2 as pivot r would differ.
  float m[9] = {0, 1, 0, 2, 0, 0, -2, 0, 0};
  float r[9];
  EXPECT_EQ(Matrix_Inv(r, m, 3), 1);
  const float expected_r[9] = {0, 0.5f, 0, 1, 0, 0, 0, 1, 1};
  const float expected_m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
  for (int i = 0; i < 9; i++) {
    EXPECT_EQ(r[i], expected_r[i]) << i;
    EXPECT_EQ(m[i], expected_m[i]) << i;
  }
}

// The pivot is the largest magnitude, and a negative one keeps its sign: taking the
// largest signed value, or comparing a magnitude with a signed pivot, exchanges other
// rows and leaves other bits (or stops elsewhere).
TEST(ZMath, NegativePivotOfLargestMagnitudeIsExchangedUp) {
  struct Case {
    const char* name;
    int n;
    std::vector<float> m;
    int result;
    std::vector<float> r_after, m_after;
  } cases[] = {
      // Column 0 holds 0.3, 1.1, -2.2, 0.5: row 2 goes up; column 1 then holds 0.65,
      // -1.59, 1.48 and row 2 goes up again. Rounding makes the order of the steps show
      // in every bit of the inverse.
      {"general",
       4,
       {0.3f, -1.7f, 2.1f, 0.9f, 1.1f, 0.25f, -0.6f, 3.3f, -2.2f, 0.8f, 1.9f, -0.4f, 0.5f,
        1.3f, -0.7f, 2.6f},
       0,
       {0x1.cb8c2cp-1f, -0x1.fcdb6cp+0f, -0x1.b4c5b8p-1f, 0x1.0a5c7p+1f, 0x1.db3724p-2f,
        -0x1.ab1b3ep+0f, -0x1.5a150ap-2f, 0x1.e7a94cp+0f, 0x1.9bc934p-1f, -0x1.6c7778p+0f,
        -0x1.0e5554p-2f, 0x1.7cec9ap+0f, -0x1.814072p-3f, 0x1.aa91c2p-1f, 0x1.0c3f98p-2f,
        -0x1.2284aep-1f},
       {1, 0x1.ac965p-24f, 0, 0, 0, 1, 0, 0, 0, 0x1.8d61bcp-24f, 1, 0, 0, -0x1.34ef32p-26f, 0,
        1}},
      // Column 0 holds 1, -4, 2: row 1 goes up and is scaled by -1/4; column 1 is then
      // zero, so the state after column 0 shows the choice.
      {"stops after column 0",
       3,
       {1, 0, 0, -4, 0, 0, 2, 0, 1},
       1,
       {-0.0f, -0.25f, -0.0f, 1, 0.25f, 0, 0, 0.5f, 1},
       {1, -0.0f, -0.0f, 0, 0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    std::vector<float> m = c.m;
    std::vector<float> r(m.size());
    EXPECT_EQ(Matrix_Inv(r.data(), m.data(), c.n), c.result) << c.name;
    for (size_t i = 0; i < m.size(); i++) {
      EXPECT_TRUE(same_bits(r[i], c.r_after[i])) << c.name << " r " << i << ": " << r[i];
      EXPECT_TRUE(same_bits(m[i], c.m_after[i])) << c.name << " m " << i << ": " << m[i];
    }
  }
}

TEST(ZMath, SingularMatrices) {
  // Rows 0 and 1 are equal: column 0 eliminates row 1 to zeros, column 1 finds no pivot.
  M4 m = rows({1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1});
  M4 r;
  EXPECT_EQ(Matrix_Inv(&r.m[0][0], &m.m[0][0], 4), 1);
  EXPECT_TRUE(same_bits(r, rows({1, 0, 0, 0, -1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}))) << dump(r);
  EXPECT_TRUE(same_bits(m, rows({1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}))) << dump(m);

  // The pivot row is scaled by the product with 1/p, not divided by p: 5·(1/3) is
  // 1.66666675 in floats, 5/3 is 1.66666663. Column 1 then fails and leaves m as it is.
  float m2[4] = {3, 5, 0, 0};
  float r2[4];
  EXPECT_EQ(Matrix_Inv(r2, m2, 2), 1);
  EXPECT_EQ(m2[1], 1.66666675f);
  EXPECT_EQ(r2[0], 1.0f / 3.0f);

  // A zero column 0 fails at once: gl_M4_Inv leaves the identity and reports nothing.
  const M4 zero{};
  M4 a = kA;
  gl_M4_Inv(&a, &zero);
  EXPECT_TRUE(same_bits(a, kIdentity));

  // The 3×3 inverse does not test the determinant: it divides by 0.
  const M3 s{{{1, 2, 3}, {2, 4, 6}, {0, 1, 1}}};
  M3 inv;
  gl_M3_Inv(&inv, &s);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) EXPECT_FALSE(std::isfinite(inv.m[i][j])) << i << j;
}

TEST(ZMath, InverseByCofactors) {
  const M3 m{{{1, 2, 0}, {0, 1, 0}, {0, 0, 2}}};
  M3 a;
  gl_M3_Inv(&a, &m);
  const float expected[3][3] = {{1, -2, 0}, {0, 1, 0}, {0, 0, 0.5f}};
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) EXPECT_EQ(a.m[i][j], expected[i][j]) << i << j;
}

TEST(ZMath, InverseOfRigidTransform) {
  // A quarter turn about z with translation (1, 2, 3): exact in floats.
  M4 b = rows({0, -1, 0, 1, 1, 0, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1});
  M4 a;
  gl_M4_InvOrtho(&a, b);
  EXPECT_TRUE(same_bits(a, rows({0, 1, 0, -2, -1, 0, 0, 1, 0, 0, 1, -3, 0, 0, 0, 1}))) << dump(a);

  // 30 degrees about z: the inverse times b is the identity to float precision, and
  // b's bottom row plays no part.
  const float c = std::cos(std::numbers::pi_v<float> / 6), s = std::sin(std::numbers::pi_v<float> / 6);
  b = rows({c, -s, 0, 1, s, c, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1});
  gl_M4_InvOrtho(&a, b);
  M4 prod;
  gl_M4_Mul(&prod, &a, &b);
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) EXPECT_NEAR(prod.m[i][j], i == j ? 1.0f : 0.0f, 1e-6f) << i << j;
  M4 a2;
  b.m[3][0] = 5;
  b.m[3][3] = kNaN;
  gl_M4_InvOrtho(&a2, b);
  EXPECT_TRUE(same_bits(a, a2));
}

TEST(ZMath, RotationAboutCoordinateAxes) {
  // A quarter turn maps each axis onto the next one (right-hand rule).
  struct Case {
    int axis;
    V4 from, to;
  } cases[] = {
      {2, gl_V4_New(1, 0, 0, 1), gl_V4_New(0, 1, 0, 1)},
      {0, gl_V4_New(0, 1, 0, 1), gl_V4_New(0, 0, 1, 1)},
      {1, gl_V4_New(0, 0, 1, 1), gl_V4_New(1, 0, 0, 1)},
  };
  const float t = std::numbers::pi_v<float> / 2;
  for (const Case& c : cases) {
    M4 a = kA;  // every element is overwritten
    gl_M4_Rotate(&a, t, c.axis);
    V4 r;
    gl_M4_MulV4(&r, &a, &c.from);
    for (int i = 0; i < 4; i++) EXPECT_NEAR(r.v[i], c.to.v[i], 1e-7f) << "axis " << c.axis;
    // Only the 2×2 block of the two other axes differs from the identity.
    const int v = (c.axis + 1) % 3, w = (c.axis + 2) % 3;
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++) {
        if ((i == v || i == w) && (j == v || j == w)) continue;
        EXPECT_EQ(a.m[i][j], kIdentity.m[i][j]) << c.axis << ": " << i << j;
      }
    EXPECT_EQ(a.m[v][v], std::cos(t));
    EXPECT_EQ(a.m[v][w], -std::sin(t));
    EXPECT_EQ(a.m[w][v], std::sin(t));
    EXPECT_EQ(a.m[w][w], std::cos(t));
  }
  M4 z;
  gl_M4_Rotate(&z, t, 2);
  EXPECT_NEAR(z.m[0][1], -1.0f, 1e-7f);
  EXPECT_NEAR(z.m[1][0], 1.0f, 1e-7f);
}

// The sine and cosine are taken in double and narrowed, which gives the same float on
// every target but not always the nearest one: at 0x1.33333p+13 the double sine,
// -0x1.63f4bbp-2, lies exactly halfway between two floats and narrows to
// -0x1.63f4bcp-2, although the exact sine is nearer to -0x1.63f4bap-2.
TEST(ZMath, RotationNarrowsTheDoubleSineAndCosine) {
  M4 a;
  gl_M4_Rotate(&a, 0x1.33333p+13f, 2);
  const float c = -0x1.e01216p-1f;
  const float s = -0x1.63f4bcp-2f;
  EXPECT_TRUE(same_bits(a, rows({c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}))) << dump(a);
}

TEST(ZMathDeathTest, RotationAxisOutOfRange) {
  M4 a;
  EXPECT_DEATH(gl_M4_Rotate(&a, 1.0f, 3), "u >= 0 && u <= 2");
  EXPECT_DEATH(gl_M4_Rotate(&a, 1.0f, -2), "u >= 0 && u <= 2");
}

TEST(ZMath, Normalise) {
  constexpr float r2 = 0.70710677f;  // 1/sqrt(2) rounded to float
  struct Case {
    V3 in;
    int result;
    V3 out;
    float tolerance;  // 0: bit-exact
  } cases[] = {
      {{{3, 4, 0}}, 0, {{0.6f, 0.8f, 0}}, 0},
      {{{1, 2, 2}}, 0, {{1.0f / 3, 2.0f / 3, 2.0f / 3}}, 0},
      {{{0, -5, 0}}, 0, {{0, -1, 0}}, 0},
      {{{0, 0, 0}}, 1, {{0, 0, 0}}, 0},
      {{{1e-30f, -1e-30f, 0}}, 1, {{1e-30f, -1e-30f, 0}}, 0},  // the square underflows
      // Squared lengths beyond the float range: rescaled, never a zero vector.
      {{{1e20f, 0, 0}}, 0, {{1, 0, 0}}, 0},
      {{{3e38f, 3e38f, 0}}, 0, {{r2, r2, 0}}, 1e-7f},
      {{{-2e38f, 1e19f, 1.5e38f}}, 0, {{-0.8f, 0, 0.6f}}, 1e-7f},
      {{{1e30f, 3e-30f, -1e30f}}, 0, {{r2, 0, -r2}}, 1e-7f},
      // Infinite components give the direction the vector tends to.
      {{{kInf, 0, 0}}, 0, {{1, 0, 0}}, 0},
      {{{-kInf, kInf, 5}}, 0, {{-r2, r2, 0}}, 1e-7f},
  };
  for (const Case& c : cases) {
    V3 a = c.in;
    EXPECT_EQ(gl_V3_Norm(&a), c.result) << dump(c.in);
    for (int i = 0; i < 3; i++) {
      if (c.tolerance == 0)
        EXPECT_EQ(a.v[i], c.out.v[i]) << dump(c.in) << "-> " << dump(a);
      else
        EXPECT_NEAR(a.v[i], c.out.v[i], c.tolerance) << dump(c.in) << "-> " << dump(a);
    }
  }
}

TEST(ZMath, OutputMayBeAnInput) {
  // Each operation with distinct objects, then with the output passed as an input:
  // the results must be bit-identical.
  const V3 v3 = gl_V3_New(0.3f, -1.2f, 2.5f);
  const V4 v4 = gl_V4_New(0.3f, -1.2f, 2.5f, 0.7f);
  const M3 m3{{{0.3f, -1.7f, 2.1f}, {1.1f, 0.25f, -0.6f}, {-2.2f, 0.8f, 1.9f}}};
  struct Case {
    const char* name;
    std::function<bool()> same;
  } cases[] = {
      {"Mul c=a", [] { M4 c, x = kA; gl_M4_Mul(&c, &kA, &kB); gl_M4_Mul(&x, &x, &kB); return same_bits(c, x); }},
      {"Mul c=b", [] { M4 c, x = kB; gl_M4_Mul(&c, &kA, &kB); gl_M4_Mul(&x, &kA, &x); return same_bits(c, x); }},
      {"Mul c=a=b", [] { M4 c, x = kA; gl_M4_Mul(&c, &kA, &kA); gl_M4_Mul(&x, &x, &x); return same_bits(c, x); }},
      {"MulLeft b=c", [] { M4 c, x = kA; gl_M4_Mul(&c, &kA, &kA); gl_M4_MulLeft(&x, &x); return same_bits(c, x); }},
      {"Transpose", [] { M4 c, x = kA; gl_M4_Transpose(&c, &kA); gl_M4_Transpose(&x, &x); return same_bits(c, x); }},
      {"Inv", [] { M4 c, x = kA; gl_M4_Inv(&c, &kA); gl_M4_Inv(&x, &x); return same_bits(c, x); }},
      {"Move", [] { M4 x = kA; gl_M4_Move(&x, &x); return same_bits(x, kA); }},
      {"MoveV3", [&] { V3 x = v3; gl_MoveV3(&x, &x); return same_bits(x, v3); }},
      {"MulM4V3", [&] { V3 c, x = v3; gl_MulM4V3(&c, &kA, &v3); gl_MulM4V3(&x, &kA, &x); return same_bits(c, x); }},
      {"MulM3V3", [&] { V3 c, x = v3; gl_MulM3V3(&c, &kA, &v3); gl_MulM3V3(&x, &kA, &x); return same_bits(c, x); }},
      {"MulV4", [&] { V4 c, x = v4; gl_M4_MulV4(&c, &kA, &v4); gl_M4_MulV4(&x, &kA, &x); return same_bits(c, x); }},
      {"M3_Inv", [&] { M3 c, x = m3; gl_M3_Inv(&c, &m3); gl_M3_Inv(&x, &x); return same_bits(c, x); }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.same()) << c.name;
}

}  // namespace
