// Viewport mapping, clip codes, the line and triangle clippers, facing and culling.
#include <bit>
#include <cmath>
#include <vector>
#include <cstring>
#include <limits>

#include "pipeline_fixture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class ClipTest : public PipelineTest {
 protected:
  void SetUp() override {
    PipelineTest::SetUp();
    gl_eval_viewport(ctx());
  }

  // A vertex as the pipeline leaves it: clip coordinates, colour, code, and the
  // screen point when it is inside.
  GLVertex make(float x, float y, float z, float w, V4 color = gl_V4_New(1, 1, 1, 1), int edge_flag = 1) {
    GLVertex v{};
    v.pc = gl_V4_New(x, y, z, w);
    v.color = color;
    v.edge_flag = edge_flag;
    v.clip_code = gl_compute_clip_code(&v.pc);
    if (v.clip_code == 0) gl_transform_to_viewport(ctx(), &v);
    return v;
  }

  bool frame_is_black() {
    for (int y = 0; y < zb_->ysize; y++)
      for (int x = 0; x < zb_->xsize; x++)
        if (pixel(x, y) != 0) return false;
    return true;
  }
};

const V4 kRed = gl_V4_New(1, 0, 0, 1);
const V4 kBlue = gl_V4_New(0, 0, 1, 1);

// ------------------------------------------------------------------ clip codes

TEST(ClipCode, PlanesToleranceAndUnmappablePoints) {
  struct Case {
    V4 p;
    int code;
  };
  const Case cases[] = {
      {gl_V4_New(1, 0, 0, 1), 0},  // on the plane is inside
      {gl_V4_New(-1, 1, -1, 1), 0},
      {gl_V4_New(1.000005f, 0, 0, 1), 0},  // inside the 1.00001 tolerance
      {gl_V4_New(1.00001f, 0, 0, 1), 0},  // exactly w * 1.00001 (rounded to float)
      {gl_V4_New(-1.0001f, 0, 0, 1), 1},
      {gl_V4_New(1.0001f, 0, 0, 1), 2},
      {gl_V4_New(0, -1.0001f, 0, 1), 4},
      {gl_V4_New(0, 1.0001f, 0, 1), 8},
      {gl_V4_New(0, 0, -1.0001f, 1), 16},
      {gl_V4_New(0, 0, 1.0001f, 1), 32},
      {gl_V4_New(4, 4, 4, 2), 2 | 8 | 32},
      {gl_V4_New(-3, 0, 3, 2), 1 | 32},
      {gl_V4_New(0, 0, 0, -1), 0x3f},  // behind the eye: outside every plane
      {gl_V4_New(0.5f, 0, 0, -1), 1 | 4 | 16 | 2 | 8 | 32},
      // cannot be divided by its w: marked outside every plane, never mapped
      {gl_V4_New(0, 0, 0, 0), 0x3f},
      {gl_V4_New(0, 0, 0, -0.0f), 0x3f},
      {gl_V4_New(kNaN, 0, 0, 1), 0x3f},
      {gl_V4_New(0, 0, kNaN, 1), 0x3f},
      {gl_V4_New(0, 0, 0, kNaN), 0x3f},
      {gl_V4_New(0, 0, 0, kInf), 0x3f},
      {gl_V4_New(-kInf, 0, 0, 1), 0x3f},
  };
  for (const Case& k : cases)
    EXPECT_EQ(gl_compute_clip_code(&k.p), k.code)
        << k.p.v[0] << ' ' << k.p.v[1] << ' ' << k.p.v[2] << ' ' << k.p.v[3];
}

// The code as the six plane tests define it, taken plainly: w widened in double, strict
// comparisons, and a point that cannot be divided by its w outside every plane.
int clip_code_by_planes(const V4& p) {
  const float x = p.v[0], y = p.v[1], z = p.v[2], w = p.v[3];
  const float w1 = static_cast<float>(static_cast<double>(w) * 1.00001);
  const int bits = (x < -w1) | ((x > w1) << 1) | ((y < -w1) << 2) | ((y > w1) << 3) |
                   ((z < -w1) << 4) | ((z > w1) << 5);
  const bool finite = std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
  if (!finite || (bits == 0 && !(w > 0))) return 0x3f;
  return bits;
}

// The shortcut for points well inside decides nothing else: coordinates on, next to and
// across every plane, at both zeros, tiny and huge w, and the non-finite values.
TEST(ClipCode, EqualsThePlaneTestsEverywhere) {
  std::vector<float> ws = {1, 2, 0.5f, 1e-30f, 1e-40f, 3e38f, std::numeric_limits<float>::max(), 0, -0.0f,
                           -1, kInf, -kInf, kNaN, 7.25f};
  std::vector<V4> points;
  for (float w : ws) {
    std::vector<float> near_w = {0, -0.0f, w, -w, std::nextafter(w, kInf), std::nextafter(w, -kInf),
                                 std::nextafter(-w, kInf), std::nextafter(-w, -kInf),
                                 static_cast<float>(static_cast<double>(w) * 1.00001),
                                 std::nextafter(static_cast<float>(static_cast<double>(w) * 1.00001), kInf),
                                 w * 0.5f, kNaN, kInf, -kInf, 1e-45f};
    for (float a : near_w)
      for (int axis = 0; axis < 3; ++axis) {
        V4 p = gl_V4_New(0.25f * w, -0.125f * w, 0.5f * w, w);
        p.v[axis] = a;
        points.push_back(p);
      }
  }
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int i = 0; i < 200000; ++i) {
    V4 p;
    for (float& f : p.v) {
      const uint32_t r = next();
      f = (r & 3) == 0 ? std::bit_cast<float>(next()) : static_cast<float>(static_cast<int32_t>(next() % 4001) - 2000) / 1000.0f;
    }
    points.push_back(p);
  }
  for (const V4& p : points)
    ASSERT_EQ(gl_compute_clip_code(&p), clip_code_by_planes(p))
        << p.v[0] << ' ' << p.v[1] << ' ' << p.v[2] << ' ' << p.v[3];
}

// ------------------------------------------------------------------ mapping

TEST_F(ClipTest, MapsCornersAndDepthPlanes) {
  open_frame(320, 240);
  gl_eval_viewport(ctx());
  const GLVertex near_top_left = make(-2, 2, -2, 2);
  EXPECT_EQ(near_top_left.zp.x, 0);
  EXPECT_EQ(near_top_left.zp.y, 0);
  EXPECT_EQ(near_top_left.zp.z, 1073750016);  // 2^30 + 2^13
  const GLVertex far_bottom_right = make(1, -1, 1, 1);
  EXPECT_EQ(far_bottom_right.zp.x, 319);
  EXPECT_EQ(far_bottom_right.zp.y, 239);
  EXPECT_EQ(far_bottom_right.zp.z, 8192);  // 2^13
}

TEST_F(ClipTest, ColourConversionLitAndUnlit) {
  GLContext* c = ctx();
  c->lighting_enabled = 1;
  GLVertex white = make(0, 0, 0, 1, gl_V4_New(1, 1, 1, 1));
  EXPECT_EQ(white.zp.r, 64512);
  EXPECT_EQ(white.zp.g, 65024);
  EXPECT_EQ(white.zp.b, 64512);
  GLVertex black = make(0, 0, 0, 1, gl_V4_New(0, 0, 0, 1));
  EXPECT_EQ(black.zp.r, 1024);
  EXPECT_EQ(black.zp.g, 512);
  EXPECT_EQ(black.zp.b, 1024);

  c->lighting_enabled = 0;
  c->longcurrent_color[0] = 111;
  c->longcurrent_color[1] = 222;
  c->longcurrent_color[2] = 333;
  GLVertex unlit = make(0, 0, 0, 1, gl_V4_New(1, 1, 1, 1));
  EXPECT_EQ(unlit.zp.r, 111);
  EXPECT_EQ(unlit.zp.g, 222);
  EXPECT_EQ(unlit.zp.b, 333);
}

TEST_F(ClipTest, TextureCoordinateConversion) {
  GLContext* c = ctx();
  GLVertex v{};
  v.pc = gl_V4_New(0, 0, 0, 1);
  v.zp.s = 77;
  v.zp.t = 88;
  gl_transform_to_viewport(c, &v);
  EXPECT_EQ(v.zp.s, 77);  // texturing off: left alone
  EXPECT_EQ(v.zp.t, 88);

  c->texture_2d_enabled = 1;
  v.tex_coord = gl_V4_New(0, 0, 0, 1);
  gl_transform_to_viewport(c, &v);
  EXPECT_EQ(v.zp.s, 8192);
  EXPECT_EQ(v.zp.t, 2097152);
  v.tex_coord = gl_V4_New(1, 1, 0, 1);
  gl_transform_to_viewport(c, &v);
  EXPECT_EQ(v.zp.s, 4186112);
  EXPECT_EQ(v.zp.t, 1071644672);
  v.tex_coord = gl_V4_New(1e6f, -1e6f, 0, 1);  // far beyond the int range: saturates
  gl_transform_to_viewport(c, &v);
  EXPECT_EQ(v.zp.t, std::numeric_limits<int>::min());
}

TEST_F(ClipTest, MappingNeverLeavesTheFrame) {
  // Points no pipeline vertex reaches, mapped directly: the conversion saturates and
  // x and y stay inside the frame.
  const V4 wild[] = {gl_V4_New(1e30f, -1e30f, 1e30f, 1), gl_V4_New(-1e30f, 1e30f, -1e30f, 1),
                     gl_V4_New(0, 0, 0, 1e-45f), gl_V4_New(1, 1, 1, 0), gl_V4_New(kNaN, kNaN, kNaN, 1),
                     gl_V4_New(3, -3, 0, 1)};
  for (const V4& p : wild) {
    GLVertex v{};
    v.pc = p;
    gl_transform_to_viewport(ctx(), &v);
    EXPECT_GE(v.zp.x, 0);
    EXPECT_LT(v.zp.x, zb_->xsize);
    EXPECT_GE(v.zp.y, 0);
    EXPECT_LT(v.zp.y, zb_->ysize);
  }
}

TEST_F(ClipTest, ConversionEndsMatchSaturateThenClamp) {
  // With unit scale and no translation the mapped value is the clip coordinate itself,
  // so every end of the conversions can be reached: x and y give the saturated,
  // truncated value held to [0, size - 1], z and the texture coordinates the saturated
  // one, bit for bit.
  GLContext* c = ctx();
  c->viewport.scale = gl_V3_New(1, 1, 1);
  c->viewport.trans = gl_V3_New(0, 0, 0);
  c->texture_2d_enabled = 1;
  const float values[] = {kNaN, -kInf, -1e10f, -2147483904.0f, -2147483648.0f, -2147483520.0f, -1, -0.5f,
                          -0.0f, 0, 1e-45f, 0.5f, 1, 14.999f, 15, 15.5f, 15.9999f, 16, 16.5f, 17, 1e9f,
                          2147483520.0f, 2147483648.0f, 1e10f, kInf};
  const auto pixel_of = [](float f, int size) {
    const int i = gl_float_to_int_sat(f);
    return i < 0 ? 0 : (i > size - 1 ? size - 1 : i);
  };
  for (const float f : values) {
    GLVertex v{};
    v.pc = gl_V4_New(f, f, f, 1);
    v.tex_coord = gl_V4_New(f / 4177920.0f, f / 1069547520.0f, 0, 1);
    gl_transform_to_viewport(c, &v);
    EXPECT_EQ(v.zp.x, pixel_of(f, zb_->xsize)) << f;
    EXPECT_EQ(v.zp.y, pixel_of(f, zb_->ysize)) << f;
    EXPECT_EQ(v.zp.z, gl_float_to_int_sat(f)) << f;
    EXPECT_EQ(v.zp.s, gl_float_to_int_sat(v.tex_coord.v[0] * 4177920.0f + 8192.0f)) << f;
    EXPECT_EQ(v.zp.t, gl_float_to_int_sat(v.tex_coord.v[1] * 1069547520.0f + 2097152.0f)) << f;
  }
}

#if defined(__SSE2__)
// The colour's fixed point, three components at once (SSE2), against the scalar form:
// every 251st bit pattern and those near 0, 1 and infinity of both signs, NaN beside
// the last, in each component. (Checked once over all 2^32 patterns as well.)
TEST(ColorFixed, VectorFormEqualsScalarForm) {
  const auto agree = [](uint32_t b) {
    const float f = std::bit_cast<float>(b);
    const float colour[4] = {f, f, f, kNaN};
    unsigned int a[3], s[3];
    gl_color_fixed_sse(colour, a);
    gl_color_fixed_scalar(colour, s);
    return a[0] == s[0] && a[1] == s[1] && a[2] == s[2];
  };
  for (uint64_t b = 0; b <= 0xffffffffu; b += 251) ASSERT_TRUE(agree(static_cast<uint32_t>(b))) << std::hex << b;
  for (uint32_t edge : {0x00000000u, 0x3f800000u, 0x7f800000u})
    for (uint32_t sign : {0u, 0x80000000u})
      for (uint32_t d = 0; d < 4096; d++) {
        ASSERT_TRUE(agree((edge | sign) + d)) << std::hex << ((edge | sign) + d);
        ASSERT_TRUE(agree((edge | sign) - d)) << std::hex << ((edge | sign) - d);
      }
}
#endif

// ------------------------------------------------------------------ unmappable input

TEST_F(ClipTest, VertexThatCannotBeMappedIsDropped) {
  glBegin(GL_POINTS);
  ctx()->vertex[0].zp.x = -12345;
  glVertex3f(kNaN, 0, 0);
  EXPECT_EQ(ctx()->vertex[0].clip_code, 0x3f);
  EXPECT_EQ(ctx()->vertex[0].zp.x, -12345);  // never mapped
  glEnd();

  // A projection that sends everything to (0, 0, 0, 0).
  const float zero[16] = {};
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(zero);
  glBegin(GL_TRIANGLES);
  glVertex3f(-1, -1, 0);
  EXPECT_EQ(ctx()->vertex[0].clip_code, 0x3f);
  glVertex3f(1, -1, 0);
  glVertex3f(0, 1, 0);
  glEnd();
  EXPECT_TRUE(frame_is_black());
}

TEST_F(ClipTest, LineWithUnmappableEndDrawsNothing) {
  GLVertex inside = make(0.5f, 0.5f, 0, 1);
  GLVertex ends[] = {make(0, 0, 0, 0), make(kNaN, 0, 0, 1), make(0, 0, 0, kInf), make(-kInf, 0.5f, 0, 1)};
  for (GLVertex& e : ends) {
    gl_draw_line(ctx(), &inside, &e);
    gl_draw_line(ctx(), &e, &inside);
  }
  EXPECT_TRUE(frame_is_black());
}

// ------------------------------------------------------------------ triangle clipper

TEST_F(ClipTest, OneVertexOutsideBecomesTwoTriangles) {
  GLContext* c = ctx();
  record_triangles(c);
  GLVertex p0 = make(-0.5f, -0.5f, 0, 1);
  GLVertex p1 = make(2, 0, 0, 1, kRed, 0);  // beyond x = +w
  GLVertex p2 = make(-0.5f, 0.5f, 0, 1);
  gl_draw_triangle(c, &p0, &p1, &p2);

  // q = (p1, p2, p0): (tmp1, p2, p0) then (tmp2, tmp1, p0)
  ASSERT_EQ(g_drawn.size(), 2u);
  const GLVertex* a = g_drawn[0].v;
  const GLVertex* b = g_drawn[1].v;
  // tmp1 on p1->p2 at t = 0.4, tmp2 on p1->p0 at t = 0.4, both on the plane x = w
  EXPECT_EQ(a[0].pc.v[0], 1.0f);
  EXPECT_FLOAT_EQ(a[0].pc.v[1], 0.2f);
  EXPECT_EQ(a[1].pc.v[1], 0.5f);
  EXPECT_EQ(a[2].pc.v[1], -0.5f);
  EXPECT_EQ(b[0].pc.v[0], 1.0f);
  EXPECT_FLOAT_EQ(b[0].pc.v[1], -0.2f);
  EXPECT_EQ(std::memcmp(&b[1], &a[0], sizeof(GLVertex)), 0);  // the same tmp1
  // edge flags: tmp1 takes the outside vertex's, the diagonal tmp1-p0 is hidden
  EXPECT_EQ(a[0].edge_flag, 0);
  EXPECT_EQ(a[1].edge_flag, 1);
  EXPECT_EQ(a[2].edge_flag, 0);
  EXPECT_EQ(b[0].edge_flag, 1);
  EXPECT_EQ(b[1].edge_flag, 0);
  EXPECT_EQ(b[2].edge_flag, 1);
  EXPECT_EQ(p0.edge_flag, 1);  // restored
}

TEST_F(ClipTest, TwoVerticesOutsideBecomeOneTriangle) {
  GLContext* c = ctx();
  record_triangles(c);
  GLVertex p0 = make(-0.5f, 0, 0, 1, kBlue, 0);
  GLVertex p1 = make(2, -0.5f, 0, 1);
  GLVertex p2 = make(2, 0.5f, 0, 1, kBlue, 0);
  gl_draw_triangle(c, &p1, &p2, &p0);  // rotated back so the inside vertex leads

  ASSERT_EQ(g_drawn.size(), 1u);
  const GLVertex* t = g_drawn[0].v;
  EXPECT_EQ(t[0].pc.v[0], -0.5f);
  EXPECT_EQ(t[1].pc.v[0], 1.0f);  // on p0->p1 at t = 0.6
  EXPECT_FLOAT_EQ(t[1].pc.v[1], -0.3f);
  EXPECT_EQ(t[2].pc.v[0], 1.0f);
  EXPECT_FLOAT_EQ(t[2].pc.v[1], 0.3f);
  EXPECT_EQ(t[0].edge_flag, 0);
  EXPECT_EQ(t[1].edge_flag, 1);  // the new edge along the plane
  EXPECT_EQ(t[2].edge_flag, 0);  // takes q[2]'s
}

TEST_F(ClipTest, LowerPlaneIsClippedFirst) {
  GLContext* c = ctx();
  record_triangles(c);
  GLVertex p0 = make(0, 0, 0, 1);
  GLVertex p1 = make(2, 0, 0, 1);  // beyond x = +w (bit 1)
  GLVertex p2 = make(0, 2, 0, 1);  // beyond y = +w (bit 3)
  gl_draw_triangle(c, &p0, &p1, &p2);
  // x first: (tmp1 (1,1), p2, p0) is clipped again against y into ((0,1), p0, (1,1))
  // and a piece of zero area; then (tmp2 (1,0), tmp1 (1,1), p0).
  std::vector<std::vector<float>> got;
  for (const DrawnTriangle& t : g_drawn)
    got.push_back({t.v[0].pc.v[0], t.v[0].pc.v[1], t.v[1].pc.v[0], t.v[1].pc.v[1], t.v[2].pc.v[0], t.v[2].pc.v[1]});
  EXPECT_EQ(got, (std::vector<std::vector<float>>{{0, 1, 0, 0, 1, 1}, {1, 0, 1, 1, 0, 0}}));
}

TEST_F(ClipTest, NewVertexColourFollowsShadeModel) {
  GLContext* c = ctx();
  GLVertex p0 = make(-0.5f, -0.5f, 0, 1, kBlue);
  GLVertex p1 = make(2, 0, 0, 1, kRed);
  GLVertex p2 = make(-0.5f, 0.5f, 0, 1, kBlue);

  record_triangles(c);
  gl_draw_triangle(c, &p0, &p1, &p2);
  ASSERT_FALSE(g_drawn.empty());
  const GLVertex& smooth = g_drawn[0].v[0];  // tmp1, at t = 0.4 from red towards blue
  EXPECT_FLOAT_EQ(smooth.color.v[0], 0.6f);
  EXPECT_FLOAT_EQ(smooth.color.v[2], 0.4f);
  // with lighting off the new vertex still shows its own colour, not the current one
  EXPECT_EQ(static_cast<unsigned>(smooth.zp.r), gl_color_fixed_rb(smooth.color.v[0]));
  EXPECT_EQ(static_cast<unsigned>(smooth.zp.b), gl_color_fixed_rb(smooth.color.v[2]));
  EXPECT_NE(static_cast<unsigned>(smooth.zp.r), c->longcurrent_color[0]);

  c->current_shade_model = GL_FLAT;
  record_triangles(c);
  gl_draw_triangle(c, &p0, &p1, &p2);
  ASSERT_FALSE(g_drawn.empty());
  const GLVertex& flat = g_drawn[0].v[0];  // copied from the edge's first vertex, p1
  EXPECT_EQ(flat.color.v[0], 1.0f);
  EXPECT_EQ(flat.color.v[2], 0.0f);
  EXPECT_EQ(flat.zp.r, 64512);
}

TEST_F(ClipTest, ParameterHeldInsideTheEdge) {
  // p1 lies inside only thanks to the tolerance and p0 just beyond it: the crossing of
  // x = w lies past p1, and the new vertex must not extrapolate past it.
  GLContext* c = ctx();
  c->texture_2d_enabled = 1;
  record_triangles(c);
  GLVertex p0 = make(1.00002f, 0.9f, 0, 1, kRed);
  GLVertex p1 = make(1.000005f, -0.9f, 0, 1, kBlue);
  GLVertex p2 = make(-1, 0, 0, 1, kBlue);
  p0.tex_coord = gl_V4_New(1, 1, 0, 1);
  ASSERT_EQ(p0.clip_code, 2);
  ASSERT_EQ(p1.clip_code, 0);
  gl_draw_triangle(c, &p0, &p1, &p2);

  bool found = false;
  for (const DrawnTriangle& t : g_drawn)
    for (const GLVertex& v : t.v) {
      for (int i = 0; i < 3; i++) {
        EXPECT_GE(v.color.v[i], 0.0f);
        EXPECT_LE(v.color.v[i], 1.0f);
      }
      EXPECT_GE(v.tex_coord.v[0], 0.0f);
      if (v.pc.v[0] == 1.0f && v.pc.v[1] == -0.9f) {  // tmp1, at t = 1: p1 on the plane
        found = true;
        EXPECT_EQ(v.color.v[0], 0.0f);
        EXPECT_EQ(v.color.v[2], 1.0f);
        EXPECT_EQ(v.tex_coord.v[0], 0.0f);
      }
    }
  EXPECT_TRUE(found);
}

// ------------------------------------------------------------------ facing and culling

TEST_F(ClipTest, FacingAndCulling) {
  struct Case {
    bool cull;
    int cull_face;
    int front_face;  // 0 counter-clockwise, 1 clockwise
    bool ccw;        // winding in window coordinates (y up)
    char drawer;     // 'F' front, 'B' back, '-' none
  };
  const Case cases[] = {
      {false, GL_BACK, 0, true, 'F'},        {false, GL_BACK, 0, false, 'B'},
      {false, GL_BACK, 1, true, 'B'},        {false, GL_BACK, 1, false, 'F'},
      {true, GL_BACK, 0, true, 'F'},         {true, GL_BACK, 0, false, '-'},
      {true, GL_FRONT, 0, true, '-'},        {true, GL_FRONT, 0, false, 'B'},
      {true, GL_FRONT, 1, true, 'B'},        {true, GL_BACK, 1, true, '-'},
      {true, GL_FRONT_AND_BACK, 0, true, '-'}, {true, GL_FRONT_AND_BACK, 0, false, '-'},
  };
  GLContext* c = ctx();
  GLVertex a = make(-0.5f, -0.5f, 0, 1), b = make(0.5f, -0.5f, 0, 1), d = make(0, 0.5f, 0, 1);
  for (const Case& k : cases) {
    c->cull_face_enabled = k.cull;
    c->current_cull_face = k.cull_face;
    c->current_front_face = k.front_face;
    record_triangles(c);
    if (k.ccw)
      gl_draw_triangle(c, &a, &b, &d);
    else
      gl_draw_triangle(c, &a, &d, &b);
    const char got = g_drawn.empty() ? '-' : (g_drawn[0].front ? 'F' : 'B');
    EXPECT_EQ(got, k.drawer) << "cull " << k.cull << " face " << k.cull_face << " front " << k.front_face
                             << " ccw " << k.ccw;
  }
}

TEST_F(ClipTest, CollinearScreenPointsDrawNothing) {
  record_triangles(ctx());
  GLVertex a = make(-0.5f, 0, 0, 1), b = make(0, 0, 0, 1), d = make(0.5f, 0, 0, 1);
  gl_draw_triangle(ctx(), &a, &b, &d);
  EXPECT_TRUE(g_drawn.empty());
}

TEST_F(ClipTest, WhollyOutsideOnePlaneDrawsNothing) {
  record_triangles(ctx());
  GLVertex a = make(-0.5f, 1.5f, 0, 1), b = make(3, 2, 0, 1), d = make(-3, 1.1f, 0, 1);
  gl_draw_triangle(ctx(), &a, &b, &d);
  EXPECT_TRUE(g_drawn.empty());
}

// ------------------------------------------------------------------ line clipper

TEST_F(ClipTest, LineAlongAPlaneInsideTheToleranceIsRejected) {
  // Both ends within the tolerance of x = w, so neither has bit 1, but the line runs
  // parallel to the plane on its outer side (den = 0, num > 0).
  GLVertex a = make(1.000005f, 0, 0, 1), b = make(1.000005f, 0.5f, 3, 1);
  ASSERT_EQ(a.clip_code, 0);
  ASSERT_EQ(b.clip_code, 32);
  gl_draw_line(ctx(), &a, &b);
  EXPECT_TRUE(frame_is_black());
}

TEST_F(ClipTest, LineTouchingTheCornerDrawsOnePixel) {
  // x + y = 2 touches the volume only at (1, 1): tmin = tmax = 0.5.
  GLVertex a = make(0, 2, 0, 1), b = make(2, 0, 0, 1);
  gl_draw_line(ctx(), &a, &b);
  expect_shape(0xFFFF, [](int x, int y) { return x == 15 && y == 0; });
}

TEST_F(ClipTest, PointOutsideDrawsNothing) {
  GLVertex p = make(0, 0, 1.5f, 1);
  gl_draw_point(ctx(), &p);
  EXPECT_TRUE(frame_is_black());
}

}  // namespace
