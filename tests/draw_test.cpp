// Small pictures drawn end to end through glBegin/glEnd and checked pixel by pixel.
//
// Most pictures use the viewport (4, 4, 8, 8) in a 16 x 16 frame: normalised x maps to
// trunc(3.75 x + 7.75), so -1 lands on column 4, 0 on 7 and +1 on 11; y likewise on
// rows 11, 7 and 4. Everything outside columns and rows 4 to 11 must stay black. The
// shapes are chosen so that every edge the rasterizer steps has a slope that is exact in
// 16.16 fixed point (its height a power of two, or a slope of +-1): the filled pixels
// are then exactly the pixels of the closed polygon.
#include <utility>
#include <vector>

#include "pipeline_fixture.h"

namespace {

constexpr PIXEL kWhite = 0xFFFF;
constexpr PIXEL kRed = 0xF800;
constexpr PIXEL kBlue = 0x001F;

using Point = std::pair<int, int>;

// Inside or on the border of a convex polygon given in either orientation.
bool in_convex(const std::vector<Point>& poly, int x, int y) {
  bool neg = false, pos = false;
  for (size_t i = 0; i < poly.size(); i++) {
    const Point& a = poly[i];
    const Point& b = poly[(i + 1) % poly.size()];
    const long cross = static_cast<long>(b.first - a.first) * (y - a.second) -
                       static_cast<long>(b.second - a.second) * (x - a.first);
    neg = neg || cross < 0;
    pos = pos || cross > 0;
  }
  return !(neg && pos);
}

bool in_set(const std::vector<Point>& pts, int x, int y) {
  for (const Point& p : pts)
    if (p.first == x && p.second == y) return true;
  return false;
}

// The pixel that a colour in [0, 1] becomes: the fixed-point conversion, then the top
// 5, 6 and 5 bits.
PIXEL pixel_of(float r, float g, float b) {
  return static_cast<PIXEL>((gl_color_fixed_rb(r) & 0xF800) | ((gl_color_fixed_g(g) >> 5) & 0x07E0) |
                            (gl_color_fixed_rb(b) >> 11));
}

class DrawTest : public PipelineTest {
 protected:
  static void small_viewport() { glViewport(4, 4, 8, 8); }

  static void quad(float z = 0) {
    glBegin(GL_QUADS);
    glVertex3f(-1, -1, z);
    glVertex3f(1, -1, z);
    glVertex3f(1, 1, z);
    glVertex3f(-1, 1, z);
    glEnd();
  }

  // Crosses x = +w only: (-1, 1), (-1, -0.1), (3, 1). The crossing of the slanted edge
  // lies at y = 0.45, row trunc(6.06) = 6: the polygon (4,4) (11,4) (11,6) (4,8).
  static void triangle_across_one_plane() {
    glBegin(GL_TRIANGLES);
    glVertex3f(-1, 1, 0);
    glVertex3f(-1, -0.1f, 0);  // row trunc(8.125) = 8
    glVertex3f(3, 1, 0);
    glEnd();
  }
};

TEST_F(DrawTest, FullViewportQuadCoversEveryPixel) {
  quad();
  expect_shape(kWhite, [](int, int) { return true; });
}

TEST_F(DrawTest, TriangleClippedByOnePlane) {
  small_viewport();
  triangle_across_one_plane();
  const std::vector<Point> poly = {{4, 4}, {11, 4}, {11, 6}, {4, 8}};
  expect_shape(kWhite, [&](int x, int y) { return in_convex(poly, x, y); });
}

TEST_F(DrawTest, TriangleClippedByTwoPlanes) {
  // Beyond x = +w and y = +w; the line between the two outside vertices passes above
  // the corner (1, 1), so what is left is the rectangle from y = -0.1 up.
  small_viewport();
  glBegin(GL_TRIANGLES);
  glVertex3f(-1, -0.1f, 0);
  glVertex3f(3, -0.1f, 0);
  glVertex3f(-1, 3, 0);
  glEnd();
  expect_shape(kWhite, [](int x, int y) { return x >= 4 && x <= 11 && y >= 4 && y <= 8; });
}

TEST_F(DrawTest, HugeTriangleFillsExactlyTheViewport) {
  small_viewport();
  glBegin(GL_TRIANGLES);
  glVertex3f(-50, -50, 0.3f);
  glVertex3f(150, -50, -0.2f);
  glVertex3f(-50, 150, 0.1f);
  glEnd();
  expect_shape(kWhite, [](int x, int y) { return x >= 4 && x <= 11 && y >= 4 && y <= 11; });
}

TEST_F(DrawTest, LineModeOutlinesAClippedTriangle) {
  // The border along the clip plane is drawn, the diagonal between the two pieces not.
  small_viewport();
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  triangle_across_one_plane();
  // (4,8) to (11,6), stepped from its upper end by the line rule
  const std::vector<Point> slanted = {{11, 6}, {10, 6}, {9, 7}, {8, 7}, {7, 7}, {6, 7}, {5, 8}, {4, 8}};
  expect_shape(kWhite, [&](int x, int y) {
    return (y == 4 && x >= 4 && x <= 11) || (x == 4 && y >= 4 && y <= 8) || (x == 11 && y >= 4 && y <= 6) ||
           in_set(slanted, x, y);
  });
}

TEST_F(DrawTest, QuadInLineAndPointMode) {
  small_viewport();
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  quad();
  expect_shape(kWhite, [](int x, int y) {
    const bool in = x >= 4 && x <= 11 && y >= 4 && y <= 11;
    return in && (x == 4 || x == 11 || y == 4 || y == 11);
  });

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
  quad();
  expect_shape(kWhite, [](int x, int y) { return (x == 4 || x == 11) && (y == 4 || y == 11); });
}

TEST_F(DrawTest, Points) {
  small_viewport();
  glBegin(GL_POINTS);
  glVertex3f(-1, 1, 0);
  glVertex3f(0, 0, 0);
  glVertex3f(1, -1, 0);
  glVertex3f(0.5f, 0.5f, 2);  // beyond the far plane: not drawn
  glEnd();
  expect_shape(kWhite, [](int x, int y) { return x == y && (x == 4 || x == 7 || x == 11); });
}

TEST_F(DrawTest, LineStripAndLoop) {
  small_viewport();
  auto draw = [](int type) {
    glBegin(type);
    glVertex3f(-1, 1, 0);
    glVertex3f(1, 1, 0);
    glVertex3f(1, -1, 0);
    glEnd();
  };
  draw(GL_LINE_STRIP);
  auto strip = [](int x, int y) { return (y == 4 && x >= 4 && x <= 11) || (x == 11 && y >= 4 && y <= 11); };
  expect_shape(kWhite, strip);

  glClear(GL_COLOR_BUFFER_BIT);
  draw(GL_LINE_LOOP);  // closes with the diagonal back to the first vertex
  expect_shape(kWhite, [&](int x, int y) { return strip(x, y) || (x == y && x >= 4 && x <= 11); });
}

TEST_F(DrawTest, LineCrossingTheVolumeIsClipped) {
  small_viewport();
  glBegin(GL_LINES);
  glVertex3f(-3, 0, 0);
  glVertex3f(3, 0, 0.5f);
  glEnd();
  expect_shape(kWhite, [](int x, int y) { return y == 7 && x >= 4 && x <= 11; });
}

TEST_F(DrawTest, FlatAndSmoothShading) {
  // (4,11) green, (11,11) blue, (4,4) red: the pixels with 4 <= x <= y <= 11.
  small_viewport();
  auto triangle = [](bool same_colour) {
    glBegin(GL_TRIANGLES);
    glColor3f(same_colour ? 1 : 0, same_colour ? 0 : 1, 0);
    glVertex3f(-1, -1, 0);
    glColor3f(same_colour ? 1 : 0, 0, same_colour ? 0 : 1);
    glVertex3f(1, -1, 0);
    glColor3f(1, 0, 0);
    glVertex3f(-1, 1, 0);
    glEnd();
  };
  auto inside = [](int x, int y) { return x >= 4 && y <= 11 && x <= y; };

  // flat: the colour of the vertex that sorts last (largest y, later one on a tie)
  glShadeModel(GL_FLAT);
  triangle(false);
  expect_shape(kBlue, inside);

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glShadeModel(GL_SMOOTH);
  triangle(false);
  EXPECT_EQ(pixel(4, 4), kRed);  // the top vertex keeps its own colour
  EXPECT_NE(pixel(4, 11), pixel(4, 4));
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) EXPECT_EQ(pixel(x, y) != 0, inside(x, y)) << x << ',' << y;

  // three equal colours: smooth draws what flat draws
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  triangle(true);
  expect_shape(kRed, inside);
}

TEST_F(DrawTest, TextureWithoutImageDrawsUntextured) {
  glEnable(GL_TEXTURE_2D);  // texture 0 has no image yet
  glColor3f(1, 0, 0);
  glTexCoord2f(0.5f, 0.5f);
  quad();
  expect_shape(kRed, [](int, int) { return true; });

  glShadeModel(GL_FLAT);
  glColor3f(0, 0, 1);
  quad();
  expect_shape(kBlue, [](int, int) { return true; });
}

TEST_F(DrawTest, LitQuad) {
  // Light 0 shines along -z onto the normal (0, 0, 1): the default front material gives
  // emission 0 + ambient 0.2 x model ambient 0.2, plus diffuse 1 x 0.8; no specular.
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glNormal3f(0, 0, 1);
  quad();
  const float level = (0.0f + 0.2f * 0.2f) + 0.8f;
  expect_shape(pixel_of(level, level, level), [](int, int) { return true; });
}

TEST_F(DrawTest, NearerSurfaceWinsInEitherOrder) {
  small_viewport();
  glColor3f(1, 0, 0);
  quad(0.5f);
  glColor3f(0, 0, 1);
  quad(-0.5f);  // nearer: drawn over
  glColor3f(1, 0, 0);
  quad(0.5f);  // farther: hidden
  expect_shape(kBlue, [](int x, int y) { return x >= 4 && x <= 11 && y >= 4 && y <= 11; });
}

}  // namespace
