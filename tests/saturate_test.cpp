// The shared conversions that never overflow.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "saturate.h"

namespace {

// Truncation runs toward zero (1.9 gives 1, -1.9 gives -1), and out-of-range values saturate:
// 2147483648.0f is 2^31, one past INT_MAX, so it gives INT_MAX, while -2147483648.0f is exactly
// INT_MIN.
TEST(Saturate, FloatToIntTruncatesAndSaturates) {
  // NaN maps to 0, not to either bound.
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
  // Streaming k.in names the failing input in the message.
  for (const auto& k : cases) EXPECT_EQ(gl_float_to_int_sat(k.in), k.out) << k.in;
}

TEST(Saturate, DoubleToIntAndClamp) {
  // 2147483647.9 and -2147483648.9 truncate to the bounds themselves, so only -2147483649.0 really
  // saturates.
  EXPECT_EQ(gl_double_to_int_sat(2147483647.9), INT_MAX);
  EXPECT_EQ(gl_double_to_int_sat(-2147483648.9), INT_MIN);
  EXPECT_EQ(gl_double_to_int_sat(-2147483649.0), INT_MIN);
  EXPECT_EQ(gl_double_to_int_sat(std::nan("")), 0);
  // gl_clamp01 sends NaN to 0, like the integer conversions.
  EXPECT_EQ(gl_clamp01(std::nanf("")), 0.0f);
  EXPECT_EQ(gl_clamp01(-0.5f), 0.0f);
  EXPECT_EQ(gl_clamp01(0.25f), 0.25f);
  EXPECT_EQ(gl_clamp01(7.0f), 1.0f);
}

// The integer forms (used with soft float) against the float forms, over every 251st
// bit pattern and every pattern near the values where the results change: 0, 0.5, 1,
// 2^23, 2^31 and infinity of both signs, NaN beside the last. (Checked once over all
// 2^32 patterns as well.)
bool bit_forms_agree(uint32_t b) {
  // bit_cast reaches every pattern, including subnormals and NaNs with any payload, which no
  // arithmetic loop would produce.
  const float f = std::bit_cast<float>(b);
  if (gl_float_to_int_sat_bits(f) != gl_float_to_int_sat_float(f)) return false;
  // Results are compared as bits, so a -0.0 against 0.0 or NaN mismatch is caught, which float ==
  // would hide.
  if (std::bit_cast<uint32_t>(gl_clamp01_bits(f)) != std::bit_cast<uint32_t>(gl_clamp01_float(f))) return false;
  for (int size : {1, 320, 32767})
    if (gl_float_to_pixel_bits(f, size) != gl_float_to_pixel_float(f, size)) return false;
  return true;
}

TEST(Saturate, BitFormsEqualFloatForms) {
  // b is 64-bit so the loop can pass 0xffffffff without wrapping; stride 251 gives about 17.1
  // million patterns.
  for (uint64_t b = 0; b <= 0xffffffffu; b += 251)
    ASSERT_TRUE(bit_forms_agree(static_cast<uint32_t>(b))) << std::hex << b;
  for (uint32_t edge : {0x00000000u, 0x3f000000u, 0x3f800000u, 0x4b000000u, 0x4f000000u, 0x7f800000u})
    for (uint32_t sign : {0u, 0x80000000u})
      for (uint32_t d = 0; d < 4096; d++) {
        // Unsigned arithmetic wraps, so 0 - 1 reaches 0xffffffff, a negative NaN, and 0x80000000 -
        // 1 reaches the largest positive NaN.
        ASSERT_TRUE(bit_forms_agree((edge | sign) + d)) << std::hex << ((edge | sign) + d);
        ASSERT_TRUE(bit_forms_agree((edge | sign) - d)) << std::hex << ((edge | sign) - d);
      }
}

#if defined(__SSE2__)
// The forms with the processor's truncating conversion (x86) against the float forms,
// over the same patterns.
bool sse_forms_agree(uint32_t b) {
  const float f = std::bit_cast<float>(b);
  if (gl_float_to_int_sat_sse(f) != gl_float_to_int_sat_float(f)) return false;
  // Unlike the bit forms, size 0 is checked here too.
  for (int size : {0, 1, 320, 32767})
    if (gl_float_to_pixel_sse(f, size) != gl_float_to_pixel_float(f, size)) return false;
  return true;
}

TEST(Saturate, ConversionFormsEqualFloatForms) {
  for (uint64_t b = 0; b <= 0xffffffffu; b += 251)
    ASSERT_TRUE(sse_forms_agree(static_cast<uint32_t>(b))) << std::hex << b;
  for (uint32_t edge : {0x00000000u, 0x3f000000u, 0x3f800000u, 0x43a00000u, 0x46fffe00u, 0x4b000000u,
                        0x4f000000u, 0x7f800000u})
    for (uint32_t sign : {0u, 0x80000000u})
      for (uint32_t d = 0; d < 4096; d++) {
        ASSERT_TRUE(sse_forms_agree((edge | sign) + d)) << std::hex << ((edge | sign) + d);
        ASSERT_TRUE(sse_forms_agree((edge | sign) - d)) << std::hex << ((edge | sign) - d);
      }
}
#endif

// The result is truncated, then held in 0 to size-1: 320.0 gives 319, while NaN and negatives give
// 0.
TEST(Saturate, PixelIsHeldInsideTheFrame) {
  const struct {
    float in;
    int out;
  } cases[] = {{-0.0f, 0}, {-5.0f, 0}, {0.75f, 0}, {12.9f, 12}, {319.99f, 319}, {320.0f, 319},
               {2147483648.0f, 319}, {INFINITY, 319}, {std::nanf(""), 0}, {-INFINITY, 0}};
  for (const auto& k : cases) EXPECT_EQ(gl_float_to_pixel(k.in, 320), k.out) << k.in;
}

}  // namespace
