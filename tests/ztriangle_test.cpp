// The triangle fillers: which pixels a triangle covers, the depth test, the colour of
// each filler, texture addressing, and that nothing lands outside the frame.
#include <zbuffer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "guarded_frame.h"

namespace {

using Filler = void (*)(ZBuffer*, ZBufferPoint*, ZBufferPoint*, ZBufferPoint*);

struct NamedFiller {
  const char* name;
  Filler fill;
};
constexpr NamedFiller kFillers[] = {{"flat", ZB_fillTriangleFlat},
                                    {"smooth", ZB_fillTriangleSmooth},
                                    {"mapping", ZB_fillTriangleMapping},
                                    {"perspective", ZB_fillTriangleMappingPerspective}};

ZBufferPoint pt(int x, int y, int z = 1 << 24) {
  ZBufferPoint p{};
  p.x = x;
  p.y = y;
  p.z = z;
  p.r = p.g = p.b = 0xFFFF;
  return p;
}

ZBufferPoint colored(int x, int y, int r, int g, int b, int z = 1 << 24) {
  ZBufferPoint p = pt(x, y, z);
  p.r = r;
  p.g = g;
  p.b = b;
  return p;
}

PIXEL rgb(int r, int g, int b) {
  return static_cast<PIXEL>((r & 0xF800) | ((g >> 5) & 0x07E0) | (b >> 11));
}

// A texture whose texels name themselves: texel (row, col) holds (row * 256 + col) ^ 0x5555.
std::vector<PIXEL> naming_texture() {
  std::vector<PIXEL> tex(256 * 256);
  for (int i = 0; i < 256 * 256; ++i) tex[i] = static_cast<PIXEL>(i ^ 0x5555);
  return tex;
}

// The pixels a triangle covers, from the closed forms of its edges: on the k-th row of an
// edge from (x1, y1) to (x2, y2) with 16.16 slope tmp = trunc((x2 - x1) * 65536 / dy),
// the left end is x1 + ceil(k * tmp / 65536) and the right end floor((x1 * 65536 +
// k * tmp) / 65536). Rows run from the top point's to the bottom point's, both included.
std::vector<std::string> reference_coverage(int w, int h, ZBufferPoint a, ZBufferPoint b,
                                            ZBufferPoint c) {
  std::vector<std::string> rows(h, std::string(w, '.'));
  const ZBufferPoint* p[3] = {&a, &b, &c};
  if (p[1]->y < p[0]->y) std::swap(p[0], p[1]);
  if (p[2]->y < p[0]->y) {
    std::swap(p[0], p[2]);  // (p2, p1, p0) ...
    std::swap(p[1], p[2]);  // ... then (p2, p0, p1)
  } else if (p[2]->y < p[1]->y) {
    std::swap(p[1], p[2]);
  }
  const int64_t area = int64_t{p[1]->x - p[0]->x} * (p[2]->y - p[0]->y) -
                       int64_t{p[2]->x - p[0]->x} * (p[1]->y - p[0]->y);
  if (area == 0) return rows;
  const auto slope = [](const ZBufferPoint* u, const ZBufferPoint* v) -> int64_t {
    return v->y > u->y ? int64_t{v->x - u->x} * 65536 / (v->y - u->y) : 0;
  };
  const auto floor_div = [](int64_t n) { return n >= 0 ? n / 65536 : -((-n + 65535) / 65536); };
  for (int y = p[0]->y; y <= p[2]->y; ++y) {
    const bool upper = y < p[1]->y;
    const ZBufferPoint *l1, *l2, *r1, *r2;
    if (area > 0) {
      l1 = p[0], l2 = p[2];
      r1 = upper ? p[0] : p[1], r2 = upper ? p[1] : p[2];
    } else {
      r1 = p[0], r2 = p[2];
      l1 = upper ? p[0] : p[1], l2 = upper ? p[1] : p[2];
    }
    const int64_t left = l1->x - floor_div(-(y - l1->y) * slope(l1, l2));  // ceil
    const int64_t right = floor_div(int64_t{r1->x} * 65536 + (y - r1->y) * slope(r1, r2));
    for (int64_t x = left; x <= right; ++x) rows[y][x] = '#';
  }
  return rows;
}

// The pixels whose depth differs from `background`.
std::vector<std::string> depth_coverage(const GuardedFrame& f, int w, int h, uint16_t background = 0) {
  std::vector<std::string> rows(h, std::string(w, '.'));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (f.depth(x, y) != background) rows[y][x] = '#';
  return rows;
}

std::string picture(const std::vector<std::string>& rows) {
  std::string s;
  for (const auto& r : rows) s += r + "\n";
  return s;
}

class Triangle : public ::testing::Test {
 protected:
  static constexpr int kW = 81, kH = 71;  // odd width: padding in every row
  GuardedFrame frame{kW, kH};
  std::vector<PIXEL> texture = naming_texture();

  void SetUp() override {
    ZB_setTexture(frame.zb(), texture.data());
    frame.clear();
  }
  void fill(Filler f, ZBufferPoint a, ZBufferPoint b, ZBufferPoint c) { f(frame.zb(), &a, &b, &c); }
  std::string covered() { return picture(depth_coverage(frame, kW, kH)); }
  // The covered pixels of the top-left 5 x 5 corner.
  std::string corner() {
    std::string s;
    for (const auto& row : depth_coverage(frame, 5, 5)) s += row + "\n";
    return s;
  }
};

TEST_F(Triangle, PointsOnOneLineDrawNothing) {
  const ZBufferPoint cases[][3] = {
      {pt(3, 5), pt(20, 5), pt(40, 5)},  // one row
      {pt(7, 1), pt(7, 30), pt(7, 12)},  // one column
      {pt(0, 0), pt(10, 10), pt(30, 30)},
      {pt(2, 40), pt(32, 10), pt(17, 25)},
      {pt(9, 9), pt(9, 9), pt(9, 9)},
  };
  for (const auto& fl : kFillers)
    for (const auto& c : cases) {
      fill(fl.fill, c[0], c[1], c[2]);
      ASSERT_EQ(covered().find('#'), std::string::npos) << fl.name;
    }
  EXPECT_TRUE(frame.untouched_outside());
}

// Rows p0.y..p2.y, both end rows and both end pixels of every row included.
TEST_F(Triangle, HorizontalTopAndBottom) {
  const std::string top =
      "#####\n"
      "####.\n"
      "###..\n"
      "##...\n"
      "#....\n";
  const std::string bottom =
      "..#..\n"
      "..#..\n"
      ".###.\n"
      ".###.\n"
      "#####\n";
  for (const auto& fl : kFillers) {
    frame.clear();
    fill(fl.fill, pt(0, 0), pt(4, 0), pt(0, 4));  // empty upper part
    EXPECT_EQ(corner(), top) << fl.name;

    frame.clear();
    fill(fl.fill, pt(2, 0), pt(0, 4), pt(4, 4));  // lower part of one row, new edge flat
    EXPECT_EQ(corner(), bottom) << fl.name;
  }
}

// Every filler covers exactly the pixels that the edge formulas give, for every order and
// winding of the points, and nothing outside the frame is touched.
TEST_F(Triangle, RandomTrianglesCoverTheirEdgeSpansAndStayInside) {
  std::mt19937 rng(1234);
  for (int i = 0; i < 400; ++i) {
    const int size = i % 3 == 0 ? kW : (i % 3 == 1 ? 12 : 4);
    std::uniform_int_distribution<int> cx(0, kW - 1), cy(0, kH - 1), d(-size, size);
    std::uniform_int_distribution<int> z(1 << 20, 1 << 29);
    const int ox = cx(rng), oy = cy(rng);
    ZBufferPoint p[3];
    for (auto& q : p) {
      q = pt(std::clamp(ox + d(rng), 0, kW - 1), std::clamp(oy + d(rng), 0, kH - 1), z(rng));
      q.s = static_cast<int>(rng());
      q.t = static_cast<int>(rng());
      q.r = static_cast<int>(rng() & 0xFFFF);
      q.g = static_cast<int>(rng() & 0xFFFF);
      q.b = static_cast<int>(rng() & 0xFFFF);
    }
    const std::string expect = picture(reference_coverage(kW, kH, p[0], p[1], p[2]));
    std::vector<uint16_t> first_depths;
    for (const auto& fl : kFillers) {
      frame.clear();
      fill(fl.fill, p[0], p[1], p[2]);
      ASSERT_EQ(covered(), expect) << fl.name << " triangle " << i;
      ASSERT_TRUE(frame.untouched_outside()) << fl.name << " triangle " << i;
      // z steps alike in every filler, whatever else it interpolates
      std::vector<uint16_t> depths;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) depths.push_back(frame.depth(x, y));
      if (first_depths.empty()) first_depths = depths;
      ASSERT_EQ(depths, first_depths) << fl.name << " triangle " << i;
    }
  }
}

// Of two points sharing the largest y, the one given later supplies the flat colour.
TEST_F(Triangle, FlatColourComesFromThePointSortedLast) {
  const ZBufferPoint a = colored(0, 10, 0xFFFF, 0, 0), b = colored(5, 0, 0, 0xFFFF, 0),
                     c = colored(10, 10, 0, 0, 0xFFFF);
  fill(ZB_fillTriangleFlat, a, b, c);
  EXPECT_EQ(frame.pixel(5, 5), 0x001F);
  EXPECT_EQ(frame.pixel(0, 10), 0x001F);
  fill(ZB_fillTriangleFlat, c, b, a);
  EXPECT_EQ(frame.pixel(5, 5), 0xF800);
  EXPECT_EQ(frame.pixel(10, 10), 0xF800);
}

TEST_F(Triangle, SmoothWithOneColourEqualsFlat) {
  std::mt19937 rng(99);
  GuardedFrame other(kW, kH);
  for (int i = 0; i < 100; ++i) {
    std::uniform_int_distribution<int> x(0, kW - 1), y(0, kH - 1), c(0, 0xFFFF);
    const int r = c(rng), g = c(rng), b = c(rng);
    ZBufferPoint p[3];
    for (auto& q : p) q = colored(x(rng), y(rng), r, g, b, 1 << 24);
    frame.clear();
    other.clear();
    fill(ZB_fillTriangleFlat, p[0], p[1], p[2]);
    ZBufferPoint q[3] = {p[0], p[1], p[2]};
    ZB_fillTriangleSmooth(other.zb(), &q[0], &q[1], &q[2]);
    for (int yy = 0; yy < kH; ++yy)
      for (int xx = 0; xx < kW; ++xx)
        ASSERT_EQ(other.pixel(xx, yy), frame.pixel(xx, yy)) << i << " at " << xx << "," << yy;
  }
}

// A plane whose gradients are exact in the rasterizer: the reference triangle below has
// twice its area 4096, so a per-pixel gradient of a multiple of 64 comes out exact.
struct Plane {
  int at0, per_x, per_y;
  int at(int x, int y) const { return at0 + x * per_x + y * per_y; }
};

// Both halves of the square (0,0)-(64,64), each given in a different order.
constexpr int kSquare[2][3][2] = {{{0, 0}, {64, 0}, {0, 64}}, {{64, 64}, {0, 64}, {64, 0}}};

// Components on exact planes come out exactly, rising or falling (red in steps of 64,
// green 32, blue 128): a falling component sets a guard bit on every step, which must not
// leak into the next field.
TEST_F(Triangle, SmoothColourFollowsExactPlanes) {
  const struct {
    Plane r, g, b;
  } cases[] = {
      {{0, 448, 512}, {0, 480, 512}, {0, 512, 384}},
      {{65472, -448, -512}, {65504, -992, 0}, {65408, -512, -384}},
      {{64 * 500, 64 * 7, -64 * 7}, {32768, -32, 480}, {0, 128, 768}},
  };
  for (const auto& c : cases) {
    frame.clear();
    for (const auto& tri : kSquare) {
      ZBufferPoint p[3];
      for (int k = 0; k < 3; ++k) {
        const int x = tri[k][0], y = tri[k][1];
        p[k] = colored(x, y, c.r.at(x, y), c.g.at(x, y), c.b.at(x, y));
      }
      fill(ZB_fillTriangleSmooth, p[0], p[1], p[2]);
    }
    for (int y = 0; y <= 64; ++y)
      for (int x = 0; x <= 64; ++x)
        ASSERT_EQ(frame.pixel(x, y), rgb(c.r.at(x, y), c.g.at(x, y), c.b.at(x, y))) << x << "," << y;
  }
}

// A falling gradient that is not a multiple of the packed step is divided toward zero:
// -129 per pixel steps blue (9 bits kept) by -1, red (10 bits) and green (11 bits) alike.
TEST_F(Triangle, SmoothNegativeStepsTruncateTowardZero) {
  const struct {
    int r0, dr, g0, dg, b0, db;
  } c = {65535, -65, 65535, -33, 65535, -129};
  const auto vertex = [&](int x) { return colored(x, 0, c.r0 + x * c.dr, c.g0 + x * c.dg, c.b0 + x * c.db); };
  ZBufferPoint below = vertex(0);
  below.y = 64;
  fill(ZB_fillTriangleSmooth, vertex(0), vertex(64), below);
  for (int x = 0; x <= 64; ++x) {
    const int red10 = (c.r0 >> 6) - x, green11 = (c.g0 >> 5) - x, blue9 = (c.b0 >> 7) - x;
    ASSERT_EQ(frame.pixel(x, 0), ((red10 >> 5) << 11) | ((green11 >> 5) << 5) | (blue9 >> 4)) << x;
  }
}

// Depth on exact planes, including planes that cross 2^30 (nearer than any storable depth:
// stored as 65535) or fall below 0 (read as unsigned, likewise) inside the triangle.
TEST_F(Triangle, DepthFollowsAnExactPlane) {
  const Plane planes[] = {{1 << 28, 64 * 1000, -64 * 1500},
                          {(1 << 30) - 40 * 16384, 64 * 256, 64 * 256},
                          {-(30 << 14), 64 * 256, 64 * 512}};
  for (const Plane& z : planes)
    for (const auto& fl : kFillers) {
      frame.clear();
      for (const auto& tri : kSquare) {
        ZBufferPoint p[3];
        for (int k = 0; k < 3; ++k) p[k] = pt(tri[k][0], tri[k][1], z.at(tri[k][0], tri[k][1]));
        fill(fl.fill, p[0], p[1], p[2]);
      }
      for (int y = 0; y <= 64; ++y)
        for (int x = 0; x <= 64; ++x) {
          const int zz = z.at(x, y);
          const int expect = zz < 0 || zz >= (1 << 30) ? 65535 : zz >> 14;
          ASSERT_EQ(frame.depth(x, y), expect) << fl.name << " at " << x << "," << y << " z " << zz;
        }
    }
}

// Equal depths pass, so of two triangles at one depth the later wins. Both end pixels of
// every row are drawn, so where a shared edge crosses whole pixels (here on every row, its
// slope being 2) both triangles write them.
TEST_F(Triangle, LaterTriangleWinsTiesAndSharedEdgesAreDrawnByBoth) {
  const auto red = [](int x, int y) { return colored(x, y, 0xF800, 0, 0); };
  const auto blue = [](int x, int y) { return colored(x, y, 0, 0, 0xF800); };
  const auto first = reference_coverage(kW, kH, pt(10, 5), pt(50, 25), pt(5, 40));
  const auto second = reference_coverage(kW, kH, pt(10, 5), pt(70, 8), pt(50, 25));
  fill(ZB_fillTriangleFlat, red(10, 5), red(50, 25), red(5, 40));
  fill(ZB_fillTriangleFlat, blue(10, 5), blue(70, 8), blue(50, 25));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const char* expect = second[y][x] == '#' ? "blue" : first[y][x] == '#' ? "red" : "none";
      const PIXEL want = second[y][x] == '#' ? 0x001F : first[y][x] == '#' ? 0xF800 : 0;
      ASSERT_EQ(frame.pixel(x, y), want) << x << "," << y << " " << expect;
    }
  for (int k = 0; k <= 20; ++k) {
    EXPECT_EQ(first[5 + k][10 + 2 * k], '#') << k;
    EXPECT_EQ(second[5 + k][10 + 2 * k], '#') << k;
  }
}

TEST_F(Triangle, DepthTestAgainstStoredDepth) {
  const auto at_depth = [&](int depth) {
    for (const auto& fl : kFillers) {
      frame.clear(65535);
      fill(fl.fill, pt(1, 1, depth << 14), pt(30, 2, depth << 14), pt(4, 30, depth << 14));
      if (frame.depth(5, 5) != 65535 || frame.pixel(5, 5) != 0) return std::string(fl.name) + " drew";
    }
    return std::string("nothing drawn");
  };
  EXPECT_EQ(at_depth(0), "nothing drawn");
  EXPECT_EQ(at_depth(65534), "nothing drawn");
  for (const auto& fl : kFillers) {  // equal passes
    frame.clear(65535);
    fill(fl.fill, colored(1, 1, 0, 0xFFFF, 0, 65535 << 14), colored(30, 2, 0, 0xFFFF, 0, 65535 << 14),
         colored(4, 30, 0, 0xFFFF, 0, 65535 << 14));
    EXPECT_NE(frame.pixel(5, 5), 0) << fl.name;
  }
}

// A z of 2^30 or more is nearer than any storable depth: it passes, and is stored as the
// nearest depth rather than as its low 16 bits (which would let farther triangles through).
TEST_F(Triangle, BeyondTheNearestDepthIsStoredAsTheNearest) {
  for (const auto& fl : kFillers) {
    for (uint32_t z : {1u << 30, (1u << 30) + 12345u, 0xFFFFFFFFu}) {
      frame.clear(100);
      const int zi = static_cast<int>(z);
      fill(fl.fill, pt(1, 1, zi), pt(30, 2, zi), pt(4, 30, zi));
      ASSERT_EQ(frame.depth(5, 5), 65535) << fl.name << " " << z;
      fill(ZB_fillTriangleFlat, colored(0, 0, 0xF800, 0, 0, 200 << 14),
           colored(40, 0, 0xF800, 0, 0, 200 << 14), colored(0, 40, 0xF800, 0, 0, 200 << 14));
      ASSERT_NE(frame.pixel(5, 5), 0xF800) << fl.name << " " << z;
      ASSERT_EQ(frame.pixel(35, 2), 0xF800);  // outside the near triangle it passes
    }
  }
}

// Texture coordinates on exact planes: pixel (x, y) samples texel (y, x) in both texture
// fillers, the perspective one at a constant z so that its blocks meet exactly. Its float
// arithmetic takes z as a signed int throughout: s*z and the row's depth of -2^30 must
// agree, or s*z / z would not come back to s.
TEST_F(Triangle, TexelAddressingIsExact) {
  struct Case {
    Filler f;
    int z, s_wrap, t_wrap;
  };
  std::vector<Case> cases;
  for (Filler f : {ZB_fillTriangleMapping, ZB_fillTriangleMappingPerspective})
    for (const int z : {1 << 20, -(1 << 30)})
      for (const int s_wrap : {0, 1 << 22, -(3 << 22)})
        for (const int t_wrap : {0, 1 << 30, -(1 << 30)}) cases.push_back({f, z, s_wrap, t_wrap});
  for (const Case& c : cases) {
    frame.clear();
    for (const auto& tri : kSquare) {
      ZBufferPoint p[3];
      for (int k = 0; k < 3; ++k) {
        p[k] = pt(tri[k][0], tri[k][1], c.z);
        p[k].s = (tri[k][0] << 14) + c.s_wrap;  // column x
        p[k].t = (tri[k][1] << 22) + c.t_wrap;  // row y
      }
      fill(c.f, p[0], p[1], p[2]);
    }
    for (int y = 0; y <= 64; ++y)
      for (int x = 0; x <= 64; ++x)
        ASSERT_EQ(frame.pixel(x, y) ^ 0x5555, y * 256 + x)
            << x << "," << y << " wrap " << c.s_wrap << "," << c.t_wrap << " z " << c.z;
  }
}

// Constant texture coordinates give one texel everywhere, however z varies: in the
// perspective filler s*z / z must come back to s at every block.
TEST_F(Triangle, ConstantTextureCoordinatesGiveOneTexel) {
  std::mt19937 rng(7);
  const int s = (37 << 14) + (1 << 13), t = (201 << 22) + (1 << 21);  // mid-texel
  for (int i = 0; i < 100; ++i) {
    std::uniform_int_distribution<int> x(0, kW - 1), y(0, kH - 1), z(1 << 20, 1 << 26);
    ZBufferPoint p[3];
    for (auto& q : p) {
      q = pt(x(rng), y(rng), z(rng));
      q.s = s;
      q.t = t;
    }
    for (Filler f : {ZB_fillTriangleMapping, ZB_fillTriangleMappingPerspective}) {
      frame.clear();
      fill(f, p[0], p[1], p[2]);
      const auto cov = depth_coverage(frame, kW, kH);
      for (int yy = 0; yy < kH; ++yy)
        for (int xx = 0; xx < kW; ++xx)
          if (cov[yy][xx] == '#') {
            ASSERT_EQ(frame.pixel(xx, yy) ^ 0x5555, 201 * 256 + 37) << i;
          }
    }
  }
}

// The products are of the signed ints as floats, a z with its top bit set included.
TEST_F(Triangle, PerspectiveLeavesSzAndTzInThePoints) {
  ZBufferPoint p[3] = {pt(2, 3, 123456789), pt(50, 9, -5000), pt(10, 40, 1 << 29)};
  p[0].s = 1 << 20, p[0].t = -(1 << 27);
  p[1].s = -777, p[1].t = 1 << 29;
  p[2].s = 99999, p[2].t = 31;
  ZB_fillTriangleMappingPerspective(frame.zb(), &p[0], &p[2], &p[1]);
  for (const auto& q : p) {
    EXPECT_EQ(q.sz, static_cast<float>(q.s) * static_cast<float>(q.z));
    EXPECT_EQ(q.tz, static_cast<float>(q.t) * static_cast<float>(q.z));
  }
}

TEST_F(Triangle, TextureFillersWithoutTextureDrawNothing) {
  ZB_setTexture(frame.zb(), nullptr);
  for (Filler f : {ZB_fillTriangleMapping, ZB_fillTriangleMappingPerspective}) {
    fill(f, pt(1, 1), pt(40, 5), pt(7, 40));
    EXPECT_EQ(frame.depth(8, 8), 0);
    EXPECT_EQ(frame.pixel(8, 8), 0);
  }
  EXPECT_TRUE(frame.untouched_outside());
}

// A row whose float depth is 0 (all z 0) has no reciprocal: the perspective filler still
// covers the triangle and samples a texel inside the texture.
TEST_F(Triangle, PerspectiveWithZeroDepth) {
  std::vector<PIXEL> white(256 * 256, 0xFFFF);
  ZB_setTexture(frame.zb(), white.data());
  ZBufferPoint p[3] = {pt(1, 1, 0), pt(60, 5, 0), pt(7, 60, 0)};
  p[1].s = 1 << 28;
  p[2].t = 1 << 29;
  const auto expect = reference_coverage(kW, kH, p[0], p[1], p[2]);
  fill(ZB_fillTriangleMappingPerspective, p[0], p[1], p[2]);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) ASSERT_EQ(frame.pixel(x, y), expect[y][x] == '#' ? 0xFFFF : 0);
}

// Thin triangles with differences spanning the whole 32-bit range: gradients saturate and
// sums wrap without undefined behaviour; coverage is unaffected.
TEST_F(Triangle, ExtremeDifferencesStillCoverTheTriangle) {
  const int big[] = {INT32_MIN, INT32_MAX, 0, -1, 1 << 30};
  std::mt19937 rng(5);
  for (int i = 0; i < 60; ++i) {
    ZBufferPoint p[3] = {pt(0, i % kH, big[i % 5]), pt(kW - 1, (i * 7) % kH, big[(i + 1) % 5]),
                         pt(kW / 2, (i * 13 + 1) % kH, big[(i + 3) % 5])};
    for (auto& q : p) {
      q.s = big[rng() % 5], q.t = big[rng() % 5];
      q.r = big[rng() % 5], q.g = big[rng() % 5], q.b = big[rng() % 5];
    }
    const std::string expect = picture(reference_coverage(kW, kH, p[0], p[1], p[2]));
    for (const auto& fl : kFillers) {
      // A stored depth of 0 lets every pixel through; a pixel was written when it differs
      // from one of two backgrounds.
      std::vector<std::string> written(kH, std::string(kW, '.'));
      for (int background : {0, 0xFFFF}) {
        frame.clear();
        ZB_clear(frame.zb(), 0, 0, 1, background, background, background);
        fill(fl.fill, p[0], p[1], p[2]);
        ASSERT_TRUE(frame.untouched_outside()) << fl.name << " " << i;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x)
            if (frame.pixel(x, y) != background) written[y][x] = '#';
      }
      ASSERT_EQ(picture(written), expect) << fl.name << " " << i;
    }
  }
}

// A fan of triangles around a centre, in mixed orders and windings, leaves no hole in
// the disc that it covers.
TEST(TriangleFan, LeavesNoHole) {
  constexpr int kW = 201, kH = 201, kSpokes = 37;
  constexpr double kRadius = 95;
  GuardedFrame frame(kW, kH);
  std::vector<PIXEL> texture = naming_texture();
  ZB_setTexture(frame.zb(), texture.data());
  frame.clear();
  ZBufferPoint centre = pt(100, 100);
  std::vector<ZBufferPoint> rim;
  for (int i = 0; i <= kSpokes; ++i) {
    const double a = 2 * std::numbers::pi * (i % kSpokes) / kSpokes + 0.1;
    rim.push_back(pt(static_cast<int>(std::lround(100 + kRadius * std::cos(a))),
                     static_cast<int>(std::lround(100 + kRadius * std::sin(a)))));
  }
  for (int i = 0; i < kSpokes; ++i) {
    ZBufferPoint c = centre, a = rim[i], b = rim[i + 1];
    const Filler f = kFillers[i % 4].fill;
    if (i % 3 == 0) f(frame.zb(), &c, &a, &b);
    else if (i % 3 == 1) f(frame.zb(), &b, &c, &a);
    else f(frame.zb(), &a, &b, &c);
  }
  const double inner = kRadius * std::cos(std::numbers::pi / kSpokes) - 1.5;
  int checked = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (std::hypot(x - 100, y - 100) < inner) {
        ASSERT_NE(frame.depth(x, y), 0) << "hole at " << x << "," << y;
        ++checked;
      }
  EXPECT_GT(checked, 25000);
  EXPECT_TRUE(frame.untouched_outside());
}

}  // namespace
