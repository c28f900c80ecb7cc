// Image conversions and resizers: exact 5-6-5 and 32-bit values, nearest-pixel
// sampling positions (including images too wide for 16.16 in an int) and the two-triangle
// linear interpolation with its arithmetic shift.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "zgl.h"

namespace {

using Rgb = std::vector<unsigned char>;

// An image whose every pixel is distinct: (x mod 256, y mod 256, (x / 256 + y / 256) mod 256).
Rgb numbered_image(int w, int h) {
  Rgb img(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      unsigned char* p = &img[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<unsigned char>(x);
      p[1] = static_cast<unsigned char>(y);
      p[2] = static_cast<unsigned char>(x / 256 + y / 256);
    }
  }
  return img;
}

const unsigned char* pixel(const Rgb& img, int w, int x, int y) {
  return &img[(static_cast<size_t>(y) * w + x) * 3];
}

TEST(ConvertRGB, To565KeepsTheTopBitsWithoutRounding) {
  struct Case {
    unsigned char r, g, b;
    unsigned short expected;
  };
  const Case cases[] = {
      {255, 255, 255, 0xffff}, {8, 4, 8, 0x0821}, {7, 3, 7, 0x0000},  {255, 0, 0, 0xf800},
      {0, 255, 0, 0x07e0},     {0, 0, 255, 0x001f}, {0x80, 0x80, 0x80, 0x8410},
  };
  Rgb rgb;
  for (const Case& k : cases) rgb.insert(rgb.end(), {k.r, k.g, k.b});
  std::vector<unsigned short> out(std::size(cases));
  gl_convertRGB_to_5R6G5B(out.data(), rgb.data(), static_cast<int>(std::size(cases)), 1);
  for (size_t i = 0; i < std::size(cases); i++) {
    EXPECT_EQ(out[i], cases[i].expected) << "case " << i;
  }
}

TEST(ConvertRGB, To8A8R8G8BLeavesTheTopByteZero) {
  Rgb rgb = {1, 2, 3, 255, 255, 255};
  unsigned int out[2] = {0xdeadbeef, 0xdeadbeef};
  gl_convertRGB_to_8A8R8G8B(out, rgb.data(), 1, 2);
  EXPECT_EQ(out[0], 0x00010203u);
  EXPECT_EQ(out[1], 0x00ffffffu);
}

TEST(ConvertRGB, EmptySizesWriteNothing) {
  Rgb rgb = {255, 255, 255};
  for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, -1}, {-3, 2}}) {
    unsigned short s = 0x1234;
    unsigned int l = 0x1234;
    gl_convertRGB_to_5R6G5B(&s, rgb.data(), w, h);
    gl_convertRGB_to_8A8R8G8B(&l, rgb.data(), w, h);
    EXPECT_EQ(s, 0x1234) << w << "x" << h;
    EXPECT_EQ(l, 0x1234u) << w << "x" << h;
  }
}

TEST(ResizeNoInterpolate, Upscale64x32RepeatsEachPixelInA4x8Block) {
  const Rgb src = numbered_image(64, 32);
  Rgb dst(256 * 256 * 3);
  gl_resizeImageNoInterpolate(dst.data(), 256, 256, const_cast<unsigned char*>(src.data()), 64, 32);
  for (int y = 0; y < 256; y++) {
    for (int x = 0; x < 256; x++) {
      const unsigned char* d = pixel(dst, 256, x, y);
      const unsigned char* s = pixel(src, 64, x / 4, y / 8);
      ASSERT_TRUE(d[0] == s[0] && d[1] == s[1] && d[2] == s[2]) << "at " << x << "," << y;
    }
  }
}

// Destination pixel x takes source pixel floor(x * floor(S * 65536 / D) / 65536): no
// half-pixel offset, and the first pixel is always the source's first.
TEST(ResizeNoInterpolate, SamplesFromTheTopLeftWithoutHalfPixelOffset) {
  struct Case {
    int src_w, src_h, dst_w, dst_h;
  };
  for (const Case k : {Case{512, 512, 256, 256}, Case{3, 5, 256, 256}, Case{300, 7, 256, 256},
                       Case{10, 10, 3, 4}}) {
    const Rgb src = numbered_image(k.src_w, k.src_h);
    Rgb dst(static_cast<size_t>(k.dst_w) * k.dst_h * 3);
    gl_resizeImageNoInterpolate(dst.data(), k.dst_w, k.dst_h,
                                const_cast<unsigned char*>(src.data()), k.src_w, k.src_h);
    const std::int64_t xinc = std::int64_t{k.src_w} * 65536 / k.dst_w;
    const std::int64_t yinc = std::int64_t{k.src_h} * 65536 / k.dst_h;
    for (int y = 0; y < k.dst_h; y++) {
      for (int x = 0; x < k.dst_w; x++) {
        const unsigned char* d = pixel(dst, k.dst_w, x, y);
        const unsigned char* s =
            pixel(src, k.src_w, static_cast<int>(x * xinc >> 16), static_cast<int>(y * yinc >> 16));
        ASSERT_TRUE(d[0] == s[0] && d[1] == s[1] && d[2] == s[2])
            << k.src_w << "x" << k.src_h << " at " << x << "," << y;
      }
    }
  }
}

// The step is a single-precision quotient: 576 * 65536 / 34 = 1110256.94 rounds to the
// float 1110257, so destination pixel 17 reaches source pixel 288 (an exact step of
// 1110256 would stop at 287).
TEST(ResizeNoInterpolate, TheStepIsDividedInSinglePrecision) {
  const Rgb src = numbered_image(576, 1);
  Rgb dst(34 * 3);
  gl_resizeImageNoInterpolate(dst.data(), 34, 1, const_cast<unsigned char*>(src.data()), 576, 1);
  const unsigned char* d = pixel(dst, 34, 17, 0);
  const unsigned char* s = pixel(src, 576, 288, 0);
  EXPECT_TRUE(d[0] == s[0] && d[1] == s[1] && d[2] == s[2]) << int{d[0]} << " " << int{d[2]};
}

// 40000 * 65536 does not fit an int, nor does x * x1inc for the right half of the row.
TEST(ResizeNoInterpolate, VeryWideSourceStaysExact) {
  const int w = 40000;
  const Rgb src = numbered_image(w, 2);
  Rgb dst(256 * 2 * 3);
  gl_resizeImageNoInterpolate(dst.data(), 256, 2, const_cast<unsigned char*>(src.data()), w, 2);
  for (int y = 0; y < 2; y++) {
    for (int x = 0; x < 256; x++) {
      const int sx = static_cast<int>(std::int64_t{x} * w / 256);  // x * 156.25, floored
      const unsigned char* d = pixel(dst, 256, x, y);
      const unsigned char* s = pixel(src, w, sx, y);
      ASSERT_TRUE(d[0] == s[0] && d[1] == s[1] && d[2] == s[2]) << "at " << x << "," << y;
    }
  }
}

TEST(Resize, NonPositiveSizesWriteNothing) {
  const Rgb src = numbered_image(4, 4);
  for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-1, 4}, {4, -256}}) {
    Rgb dst(48, 0xaa);
    gl_resizeImageNoInterpolate(dst.data(), w, h, const_cast<unsigned char*>(src.data()), 4, 4);
    gl_resizeImage(dst.data(), w, h, const_cast<unsigned char*>(src.data()), 4, 4);
    EXPECT_EQ(dst, Rgb(48, 0xaa)) << w << "x" << h;
  }
}

// Single-channel helper: a 2x2 source whose red channel is a, b (top row), c, d.
Rgb resize_2x2(unsigned char a, unsigned char b, unsigned char c, unsigned char d, int dw, int dh) {
  Rgb src = {a, 0, 0, b, 0, 0, c, 0, 0, d, 0, 0};
  Rgb dst(static_cast<size_t>(dw) * dh * 3);
  gl_resizeImage(dst.data(), dw, dh, src.data(), 2, 2);
  return dst;
}

int red(const Rgb& img, int w, int x, int y) { return pixel(img, w, x, y)[0]; }

// 2x2 to 5x5 steps by exactly 0.25. Bilinear interpolation would give 255 * 0.0625 = 15
// at (1, 1) and 143 at (3, 3); the split along the B-C diagonal gives 0 and 127, the
// latter through an arithmetic shift of -8355840 (a division would give 128).
TEST(ResizeLinear, InterpolatesEachHalfOfACellFromItsThreeCorners) {
  const Rgb lone_d = resize_2x2(0, 0, 0, 255, 5, 5);
  EXPECT_EQ(red(lone_d, 5, 1, 1), 0);
  EXPECT_EQ(red(lone_d, 5, 3, 3), 127);
  EXPECT_EQ(red(lone_d, 5, 2, 2), 0);  // xf + yf == 65536 is still the A half
  EXPECT_EQ(red(lone_d, 5, 4, 4), 255);

  const Rgb lone_a = resize_2x2(255, 0, 0, 0, 5, 5);
  EXPECT_EQ(red(lone_a, 5, 0, 0), 255);
  EXPECT_EQ(red(lone_a, 5, 1, 1), 127);  // 255 + (-8355840 >> 16)
  EXPECT_EQ(red(lone_a, 5, 3, 3), 0);
  EXPECT_EQ(red(lone_a, 5, 2, 0), 127);  // halfway along the top edge
}

// The last column and row have no right or lower neighbour: they repeat themselves.
TEST(ResizeLinear, EdgesRepeatTheLastColumnAndRow) {
  const Rgb img = resize_2x2(10, 50, 90, 130, 3, 3);
  const int expected[3][3] = {{10, 30, 50}, {50, 70, 90}, {90, 110, 130}};
  for (int y = 0; y < 3; y++) {
    for (int x = 0; x < 3; x++) EXPECT_EQ(red(img, 3, x, y), expected[y][x]) << x << "," << y;
  }
}

TEST(ResizeLinear, ADestinationOfOnePixelTakesTheFirstSourcePixel) {
  const Rgb src = numbered_image(7, 3);
  Rgb dst(3, 0);
  gl_resizeImage(dst.data(), 1, 1, const_cast<unsigned char*>(src.data()), 7, 3);
  EXPECT_EQ(dst, Rgb({0, 0, 0}));
}

}  // namespace
