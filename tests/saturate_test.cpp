// The shared conversions that never overflow.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "saturate.h"

namespace {

TEST(Saturate, FloatToIntTruncatesAndSaturates) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float in;
    int out;
  } cases[] = {
      {0.0f, 0},          {-0.0f, 0},          {1.9f, 1},
      {-1.9f, -1},        {2147483520.0f, 2147483520},  // largest float below 2^31
      {2147483648.0f, INT_MAX},  {-2147483648.0f, INT_MIN}, {-2147483904.0f, INT_MIN},
      {INFINITY, INT_MAX}, {-INFINITY, INT_MIN}, {nan, 0},
      {1e-45f, 0},         {3e38f, INT_MAX},     {-3e38f, INT_MIN},
  };
  for (const auto& k : cases) EXPECT_EQ(gl_float_to_int_sat(k.in), k.out) << k.in;
}

TEST(Saturate, DoubleToIntAndClamp) {
  EXPECT_EQ(gl_double_to_int_sat(2147483647.9), INT_MAX);
  EXPECT_EQ(gl_double_to_int_sat(-2147483648.9), INT_MIN);
  EXPECT_EQ(gl_double_to_int_sat(-2147483649.0), INT_MIN);
  EXPECT_EQ(gl_double_to_int_sat(std::nan("")), 0);
  EXPECT_EQ(gl_clamp01(std::nanf("")), 0.0f);
  EXPECT_EQ(gl_clamp01(-0.5f), 0.0f);
  EXPECT_EQ(gl_clamp01(0.25f), 0.25f);
  EXPECT_EQ(gl_clamp01(7.0f), 1.0f);
}

}  // namespace
