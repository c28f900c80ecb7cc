// Equivalent forms of the triangle filler's parts give the same results: the screen area
// from integer products against the float one, the left edge without its carry branch
// against the stepped one, and the flat filler's rows drawn
// eight pixels a step (SSE2) against their scalar twin.
#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <vector>

#include "guarded_frame.h"
#include "screen_area.h"
#include "ztriangle.h"

namespace {

using vexa::tri::fill_triangle;
using vexa::tri::Flat;

// The flat filler with its rows forced to the scalar form.
struct ScalarFlat : Flat {
  template <bool kClamp>
  void row(PIXEL* pp, uint16_t* pz, int n, int room, const Values& left) const {
    Flat::row<kClamp, false>(pp, pz, n, room, left);
  }
};

// A frame's pixels and depths, row by row.
std::vector<uint16_t> contents(const ZBuffer* zb) {
  std::vector<uint16_t> out;
  for (int y = 0; y < zb->ysize; y++) {
    const auto* row = reinterpret_cast<const PIXEL*>(reinterpret_cast<const unsigned char*>(zb->pbuf) + y * zb->linesize);
    out.insert(out.end(), row, row + zb->xsize);
    out.insert(out.end(), zb->zbuf + y * zb->xsize, zb->zbuf + (y + 1) * zb->xsize);
  }
  return out;
}

// The area from integer products equals the float area bit for bit: small and large
// differences of both signs, products on both sides of 2^24, equal products.
TEST(ScreenArea, IntegerFormEqualsFloatForm) {
  std::mt19937 rng(3);
  auto diff = [&rng](int range) { return std::uniform_int_distribution<int>(-range, range)(rng); };
  const int ranges[] = {3, 64, 4095, 4097, 6000, 32766};
  for (int n = 0; n < 1000000; n++) {
    const int r = ranges[n % 6];
    int dx1 = diff(r), dy1 = diff(r), dx2 = diff(r), dy2 = diff(r);
    if (n % 5 == 0) {  // collinear: equal products
      dx2 = 2 * dx1;
      dy2 = 2 * dy1;
    }
    const float a = gl_screen_area_int(dx1, dy1, dx2, dy2), b = gl_screen_area_float(dx1, dy1, dx2, dy2);
    ASSERT_EQ(std::bit_cast<uint32_t>(a), std::bit_cast<uint32_t>(b)) << dx1 << " " << dy1 << " " << dx2 << " " << dy2;
  }
  EXPECT_EQ(gl_screen_area_int(4096, 0, 0, 4096), 16777216.0f);
  EXPECT_EQ(gl_screen_area_int(32766, 1, 1, 32766), gl_screen_area_float(32766, 1, 1, 32766));
}

// Row after row, both forms of the left edge give the same x and the same values, for
// slopes of both signs, steep and flat, and values that wrap.
TEST(LeftEdge, DirectFormEqualsTheSteppedForm) {
  using V = vexa::tri::Interpolants<4, 0>;
  std::mt19937 rng(11);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int e = 0; e < 20000; e++) {
    ZBufferPoint l1{}, l2{};
    l1.x = pick(0, 2000);
    l1.y = pick(0, 100);
    l2.x = pick(0, 2000);
    l2.y = l1.y + pick(0, e % 2 ? 3 : 300);
    V at{}, ddx{}, ddy{};
    for (int k = 0; k < 4; k++) {
      at.i[k] = static_cast<uint32_t>(rng());
      ddx.i[k] = static_cast<uint32_t>(rng() >> pick(0, 31));
      ddy.i[k] = static_cast<uint32_t>(rng());
    }
    vexa::tri::LeftEdgeStepped<V> stepped;
    vexa::tri::LeftEdgeDirect<V> direct;
    stepped.start(l1, l2, at, ddx, ddy);
    direct.start(l1, l2, at, ddx, ddy);
    for (int row = 0; row <= l2.y - l1.y; row++) {
      ASSERT_EQ(direct.x(), stepped.x()) << e << " row " << row;
      ASSERT_EQ(direct.values().i, stepped.values().i) << e << " row " << row;
      direct.next_row();
      stepped.next_row();
    }
  }
}

TEST(VectorRows, FlatRowsEqualTheScalarTwin) {
  std::mt19937 rng(5);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int drawn = 0;
  for (int w : {1, 7, 8, 9, 17, 64, 321}) {
    const int h = 40;
    GuardedFrame vector_frame(w, h), scalar_frame(w, h);
    for (int t = 0; t < 3000; t++) {
      if (t % 50 == 0) {  // the same random depths and pixels in both
        for (int i = 0; i < w * h; i++) {
          const uint16_t d = static_cast<uint16_t>(rng() % 3 == 0 ? 0 : rng());
          vector_frame.zb()->zbuf[i] = scalar_frame.zb()->zbuf[i] = d;
        }
      }
      ZBufferPoint p[3] = {};
      const int size = pick(1, 3) == 1 ? 40 : 10;
      const int x0 = pick(0, w - 1), y0 = pick(0, h - 1);
      for (ZBufferPoint& q : p) {
        q.x = std::clamp(x0 + pick(-size, size), 0, w - 1);
        q.y = std::clamp(y0 + pick(-size, size), 0, h - 1);
        // near the nearest depth now and then, so that some triangles clamp
        q.z = pick(1, 6) == 1 ? pick((1 << 30) - (1 << 22), (1 << 30) + (1 << 22)) : pick(0, (1 << 30) - 1);
        q.r = pick(0, 65535);
        q.g = pick(0, 65535);
        q.b = pick(0, 65535);
      }
      ZBufferPoint a[3], b[3];
      std::memcpy(a, p, sizeof p);
      std::memcpy(b, p, sizeof p);
      vexa::tri::fill_flat(vector_frame.zb(), &a[0], &a[1], &a[2]);
      fill_triangle<ScalarFlat>(scalar_frame.zb(), &b[0], &b[1], &b[2]);
      drawn++;
      if (t % 100 == 99) {
        ASSERT_EQ(contents(vector_frame.zb()), contents(scalar_frame.zb())) << "width " << w << " triangle " << t;
      }
    }
    ASSERT_EQ(contents(vector_frame.zb()), contents(scalar_frame.zb())) << "width " << w;
    EXPECT_TRUE(vector_frame.untouched_outside());
  }
  EXPECT_EQ(drawn, 7 * 3000);
}

}  // namespace
