// Points and lines: which pixels a line takes, its colour, the depth test, and that
// nothing lands outside the frame.
#include <zbuffer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "guarded_frame.h"

namespace {

using Drawer = void (*)(ZBuffer*, ZBufferPoint*, ZBufferPoint*);
using Pixels = std::vector<std::pair<int, int>>;

ZBufferPoint pt(int x, int y, int z = 1 << 24, int r = 0xFFFF, int g = 0xFFFF, int b = 0xFFFF) {
  ZBufferPoint p{};
  p.x = x;
  p.y = y;
  p.z = z;
  p.r = r;
  p.g = g;
  p.b = b;
  return p;
}

class Line : public ::testing::Test {
 protected:
  static constexpr int kW = 41, kH = 33;  // odd width: padding in every row
  GuardedFrame frame{kW, kH};

  void SetUp() override { frame.clear(); }
  void draw(Drawer d, ZBufferPoint a, ZBufferPoint b) { d(frame.zb(), &a, &b); }
  // The pixels that are no longer black, row by row.
  Pixels drawn() const {
    Pixels out;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (frame.pixel(x, y) != 0) out.emplace_back(x, y);
    return out;
  }
};

// The pixels of a line from its start (the upper end, or the left one on a row): n + 1
// pixels along the major axis, the minor coordinate of step i being i * minor / major
// rounded to nearest with halves rounded toward the start.
Pixels reference_line(ZBufferPoint a, ZBufferPoint b) {
  if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
  const int dx = b.x - a.x, dy = b.y - a.y, adx = std::abs(dx), sx = dx > 0 ? 1 : -1;
  const int major = std::max(adx, dy), minor = std::min(adx, dy);
  Pixels out;
  for (int i = 0; i <= major; ++i) {
    // ceil((2 * i * minor - major) / (2 * major)), and 0 for a single pixel
    const int num = 2 * i * minor - major, den = 2 * std::max(major, 1);
    const int m = num >= 0 ? (num + den - 1) / den : -(-num / den);
    out.emplace_back(adx >= dy ? a.x + sx * i : a.x + sx * m, adx >= dy ? a.y + m : a.y + i);
  }
  std::sort(out.begin(), out.end(), [](auto p, auto q) { return std::pair(p.second, p.first) < std::pair(q.second, q.first); });
  return out;
}

TEST_F(Line, StatedPixelLists) {
  const struct {
    ZBufferPoint a, b;
    Pixels expect;  // row by row
  } cases[] = {
      {pt(6, 6), pt(6, 6), {{6, 6}}},
      {pt(10, 5), pt(3, 5), {{3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}}},
      {pt(0, 0), pt(4, 2), {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},  // straight at a = 0
      {pt(0, 0), pt(3, 3), {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {pt(0, 0), pt(0, 4), {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
      {pt(0, 4), pt(0, 0), {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},
      {pt(4, 0), pt(0, 2), {{3, 0}, {4, 0}, {1, 1}, {2, 1}, {0, 2}}},  // leftward, x-major
      {pt(2, 0), pt(0, 4), {{2, 0}, {2, 1}, {1, 2}, {1, 3}, {0, 4}}},  // leftward, y-major
  };
  for (Drawer d : {ZB_line, ZB_line_z}) {
    for (const auto& c : cases) {
      SetUp();
      draw(d, c.a, c.b);
      EXPECT_EQ(drawn(), c.expect) << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
    }
  }
}

// Random lines in every direction, in a frame whose rows carry padding: the pixels of the
// closed form, and nothing written outside the frame.
TEST_F(Line, RandomLinesTakeTheNearestPixelsAndStayInside) {
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> x(0, kW - 1), y(0, kH - 1);
  for (int i = 0; i < 500; ++i) {
    const ZBufferPoint a = pt(x(rng), y(rng)), b = pt(x(rng), y(rng));
    for (Drawer d : {ZB_line, ZB_line_z}) {
      SetUp();
      draw(d, a, b);
      ASSERT_EQ(drawn(), reference_line(a, b)) << a.x << "," << a.y << " to " << b.x << "," << b.y;
      ASSERT_TRUE(frame.untouched_outside());
    }
  }
}

// Interpolated colour runs from the start (the upper end) toward the end in equal steps.
TEST_F(Line, InterpolatedColourStartsAtTheUpperEnd) {
  draw(ZB_line, pt(3, 30, 0, 0, 0, 0xFFFF), pt(3, 0, 0, 0xFFFF, 0, 0));  // blue below, red above
  EXPECT_EQ(frame.pixel(3, 0), 0xF800);
  const PIXEL last = frame.pixel(3, 30);
  EXPECT_LE(last >> 11, 1) << std::hex << last;  // near blue
  EXPECT_GE(last & 0x1F, 30) << std::hex << last;
  for (int yy = 1; yy <= 30; ++yy) {
    ASSERT_LE(frame.pixel(3, yy) >> 11, frame.pixel(3, yy - 1) >> 11);
    ASSERT_GE(frame.pixel(3, yy) & 0x1F, frame.pixel(3, yy - 1) & 0x1F);
  }
  // with 8 fraction bits, steps of (65535 << 8) / 30 land exactly here
  for (int i = 0; i <= 30; ++i) {
    const uint32_t r = (0xFFFFu << 8) - i * ((0xFFFF << 8) / 30), b = i * ((0xFFFF << 8) / 30);
    ASSERT_EQ(frame.pixel(3, i), ((r >> 8) & 0xF800) | (b >> 19)) << i;
  }
}

// A horizontal line runs rightward: its left end gets its own colour exactly, while the
// right end's is approached in truncated steps and falls just short of it here.
TEST_F(Line, HorizontalLinesStartAtTheLeftEnd) {
  draw(ZB_line, pt(10, 5, 0, 0, 0, 0), pt(3, 5, 0, 0x0800, 0, 0));
  EXPECT_EQ(frame.pixel(3, 5), 0x0800);
  EXPECT_EQ(frame.pixel(10, 5), 0);
}

TEST_F(Line, EqualPixelColoursDrawFlat) {
  draw(ZB_line_z, pt(0, 0, 1 << 24, 0xF800, 0x07E0, 0x0800), pt(30, 20, 1 << 24, 0xFFFF, 0x07FF, 0x0FFF));
  const PIXEL c = 0xF800 | (1 << 5) | 1;  // both ends: red 31, green 1, blue 1
  for (const auto& [xx, yy] : reference_line(pt(0, 0), pt(30, 20))) ASSERT_EQ(frame.pixel(xx, yy), c);
}

TEST_F(Line, DepthTestPassesEqualDepthsAndZBLineIgnoresDepth) {
  frame.clear(500);
  draw(ZB_line_z, pt(0, 0, 499 << 14), pt(10, 0, 499 << 14));
  EXPECT_TRUE(drawn().empty());
  draw(ZB_line_z, pt(0, 1, 500 << 14), pt(10, 1, 500 << 14));
  EXPECT_EQ(drawn().size(), 11u);
  draw(ZB_line, pt(0, 2, 0), pt(10, 2, 0));
  EXPECT_EQ(drawn().size(), 22u);
  for (int xx = 0; xx <= 10; ++xx) EXPECT_EQ(frame.depth(xx, 2), 500);
  draw(ZB_line_z, pt(0, 3, -(1 << 14)), pt(10, 3, -(1 << 14)));  // negative: behind everything
  EXPECT_EQ(drawn().size(), 22u);
}

// z steps by (end - start) / n, toward zero; each pixel stores its own z >> 14.
TEST_F(Line, DepthInterpolatesAlongTheLine) {
  draw(ZB_line_z, pt(30, 20, 7000 << 14), pt(0, 5, 1000 << 14));  // drawn from (0, 5)
  const int step = ((7000 << 14) - (1000 << 14)) / 30;
  const Pixels pixels = reference_line(pt(30, 20), pt(0, 5));
  for (int i = 0; i <= 30; ++i) {
    const auto [xx, yy] = pixels[i];
    ASSERT_EQ(xx, i);
    ASSERT_EQ(frame.depth(xx, yy), ((1000 << 14) + i * step) >> 14) << i;
  }
}

// A z of 2^30 or more is nearer than any storable depth: stored as 65535, not as its low
// 16 bits, so a farther point or line drawn afterwards stays hidden.
TEST_F(Line, BeyondTheNearestDepthIsStoredAsTheNearest) {
  for (int z : {1 << 30, (1 << 30) + 99999, INT32_MAX}) {
    SetUp();
    ZBufferPoint p = pt(5, 5, z);
    ZB_plot(frame.zb(), &p);
    EXPECT_EQ(frame.depth(5, 5), 65535);
    draw(ZB_line_z, pt(0, 7, z), pt(9, 7, z));
    EXPECT_EQ(frame.depth(4, 7), 65535);
    ZBufferPoint far = pt(5, 5, 10 << 14, 0xF800, 0, 0);
    ZB_plot(frame.zb(), &far);
    draw(ZB_line_z, pt(0, 7, 10 << 14, 0xF800, 0, 0), pt(9, 7, 10 << 14, 0xF800, 0, 0));
    EXPECT_EQ(frame.pixel(5, 5), 0xFFFF);
    EXPECT_EQ(frame.pixel(4, 7), 0xFFFF);
  }
}

TEST_F(Line, PlotTestsDepthAndWritesColour) {
  frame.clear(300);
  ZBufferPoint p = pt(40, 32, 299 << 14, 0x1234, 0x5678, 0x9ABC);
  ZB_plot(frame.zb(), &p);
  EXPECT_TRUE(drawn().empty());
  p.z = 300 << 14;
  ZB_plot(frame.zb(), &p);
  EXPECT_EQ(frame.pixel(40, 32), (0x1234 & 0xF800) | ((0x5678 >> 5) & 0x07E0) | (0x9ABC >> 11));
  EXPECT_EQ(frame.depth(40, 32), 300);
  EXPECT_TRUE(frame.untouched_outside());
}

}  // namespace
