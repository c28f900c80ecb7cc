// The gears scene: the three gear lists, the renderer set-up, the first frame and the
// picture it gives, and the angle that keeps turning.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gears.h"
#include "gears_frame.h"
#include "gears_picture.h"
#include "list_commands.h"
#include "zgl.h"

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

namespace {

// The scene's globals as a program starts with them.
void reset_scene_globals() {
  view_rotx = 20.0f;
  view_roty = 30.0f;
  angle = 0.0f;
  gear1 = gear2 = gear3 = 0;
}

int count_ops(const std::vector<Command>& commands, int op) {
  int n = 0;
  for (const Command& c : commands) n += c.op == op;
  return n;
}

class GearsScene : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_scene_globals();
    zb = gears_open_frame(kWidth, kHeight, ZB_PIXEL_XRGB32);
    ASSERT_NE(zb, nullptr);
    c = gl_get_context();
  }
  void TearDown() override {
    glClose();
    ZB_close(zb);
    reset_scene_globals();
  }

  Picture frame_picture() {
    std::vector<std::uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
    ZB_copyFrameBuffer(zb, pixels.data(), kWidth * 2);
    return picture_from_xrgb(pixels.data(), kWidth, kHeight);
  }

  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;
  ZBuffer* zb = nullptr;
  GLContext* c = nullptr;
};

struct GearCase {
  const int* list;
  int teeth;
  float inner, root, width;  // root: outer radius - tooth depth / 2
  float colour[4];
  int vertices;
};

const GearCase kGears[] = {
    {&gear1, 20, 1.0f, 3.65f, 1.0f, {0.8f, 0.1f, 0.0f, 1.0f}, 532},
    {&gear2, 10, 0.5f, 1.65f, 2.0f, {0.0f, 0.8f, 0.2f, 1.0f}, 272},
    {&gear3, 10, 1.3f, 1.65f, 0.5f, {0.2f, 0.2f, 1.0f, 1.0f}, 272},
};

TEST_F(GearsScene, ListsAreTheFirstThreeNames) {
  EXPECT_EQ(gear1, 0);
  EXPECT_EQ(gear2, 1);
  EXPECT_EQ(gear3, 2);
}

TEST_F(GearsScene, EachGearHoldsItsVertices) {
  for (const GearCase& g : kGears) {
    EXPECT_EQ(count_ops(list_commands(c, *g.list), OP_Vertex), g.vertices) << g.teeth;
    EXPECT_EQ(g.vertices, 26 * g.teeth + 12);
  }
}

// Material first, then six primitives of known sizes: front face, front tooth sides,
// back face, back tooth sides, outward faces (closed at angle 0), hub.
TEST_F(GearsScene, EachGearListIsMaterialThenSixPrimitives) {
  for (const GearCase& g : kGears) {
    SCOPED_TRACE(g.teeth);
    const std::vector<Command> cmds = list_commands(c, *g.list);
    ASSERT_FALSE(cmds.empty());
    ASSERT_EQ(cmds[0].op, OP_Material);
    EXPECT_EQ(cmds[0].args[0].i, GL_FRONT);
    EXPECT_EQ(cmds[0].args[1].i, GL_AMBIENT_AND_DIFFUSE);
    for (int i = 0; i < 4; i++) EXPECT_EQ(cmds[0].args[2 + i].f, g.colour[i]);
    ASSERT_EQ(cmds[1].op, OP_ShadeModel);
    EXPECT_EQ(cmds[1].args[0].i, GL_FLAT);

    struct Primitive {
      int type;
      int vertices;
      std::vector<const Command*> vertex_cmds;
    };
    std::vector<Primitive> prims;
    int shade_before_last = -1;
    int shade = -1;
    for (const Command& cmd : cmds) {
      if (cmd.op == OP_ShadeModel) shade = cmd.args[0].i;
      if (cmd.op == OP_Begin) {
        prims.push_back({cmd.args[0].i, 0, {}});
        shade_before_last = shade;
      }
      if (cmd.op == OP_Vertex) {
        ASSERT_FALSE(prims.empty());
        prims.back().vertices++;
        prims.back().vertex_cmds.push_back(&cmd);
      }
    }
    const int n = g.teeth;
    const Primitive expected[] = {
        {GL_QUAD_STRIP, 4 * (n + 1), {}}, {GL_QUADS, 4 * n, {}},
        {GL_QUAD_STRIP, 4 * (n + 1), {}}, {GL_QUADS, 4 * n, {}},
        {GL_QUAD_STRIP, 8 * n + 2, {}},   {GL_QUAD_STRIP, 2 * (n + 1), {}},
    };
    ASSERT_EQ(prims.size(), std::size(expected));
    for (size_t i = 0; i < prims.size(); i++) {
      EXPECT_EQ(prims[i].type, expected[i].type) << i;
      EXPECT_EQ(prims[i].vertices, expected[i].vertices) << i;
    }
    EXPECT_EQ(shade_before_last, GL_SMOOTH);  // the hub is smooth-shaded

    // the front face starts at (inner radius, 0, +w/2)
    const Command* first = prims[0].vertex_cmds.front();
    EXPECT_EQ(first->args[0].f, g.inner);
    EXPECT_EQ(first->args[1].f, 0.0f);
    EXPECT_EQ(first->args[2].f, g.width / 2);
    // the outward strip closes at (root radius, 0, +-w/2)
    const auto& outward = prims[4].vertex_cmds;
    const Command* close_front = outward[outward.size() - 2];
    const Command* close_back = outward.back();
    EXPECT_EQ(close_front->args[0].f, g.root);
    EXPECT_EQ(close_front->args[1].f, 0.0f);
    EXPECT_EQ(close_front->args[2].f, g.width / 2);
    EXPECT_EQ(close_back->args[0].f, g.root);
    EXPECT_EQ(close_back->args[2].f, -g.width / 2);
  }
}

// On the outward strip the rising flanks carry unit normals and the falling flanks
// do not: GL_NORMALIZE is what fixes them.
TEST_F(GearsScene, FlankNormalsAreUnitOnlyOnTheRisingSide) {
  const std::vector<Command> cmds = list_commands(c, gear1);
  std::vector<float> lengths;  // normals given inside the outward strip, in order
  int begins = 0;
  for (const Command& cmd : cmds) {
    begins += cmd.op == OP_Begin;
    if (begins == 5 && cmd.op == OP_Normal)
      lengths.push_back(std::sqrt(cmd.args[0].f * cmd.args[0].f + cmd.args[1].f * cmd.args[1].f +
                                  cmd.args[2].f * cmd.args[2].f));
  }
  ASSERT_EQ(lengths.size(), 4u * 20);  // rising, radial, falling, radial per tooth
  for (size_t i = 0; i < lengths.size(); i += 4) {
    EXPECT_NEAR(lengths[i], 1.0f, 1e-6f) << i;
    EXPECT_GT(std::fabs(lengths[i + 2] - 1.0f), 0.1f) << i;
  }
  EXPECT_TRUE(c->normalize_enabled);
}

// Culling keeps counter-clockwise faces, so the order of the vertices decides what is
// seen: every quad of a gear must turn its front to the outside of the gear (faces
// towards +z and -z, teeth outwards, the hub's inside towards the axis), and each
// vertex must carry the normal of the surface it lies on.
TEST_F(GearsScene, EveryQuadFacesOutOfTheGearWithItsNormals) {
  struct Vtx {
    float p[3];
    float n[3];  // the normal current when the vertex was given
  };
  for (const GearCase& g : kGears) {
    SCOPED_TRACE(g.teeth);
    std::vector<std::pair<int, std::vector<Vtx>>> prims;
    float normal[3] = {0.0f, 0.0f, 0.0f};
    for (const Command& cmd : list_commands(c, *g.list)) {
      if (cmd.op == OP_Normal)
        for (int k = 0; k < 3; k++) normal[k] = cmd.args[k].f;
      if (cmd.op == OP_Begin) prims.push_back({cmd.args[0].i, {}});
      if (cmd.op == OP_Vertex) {
        ASSERT_FALSE(prims.empty());
        prims.back().second.push_back(
            {{cmd.args[0].f, cmd.args[1].f, cmd.args[2].f}, {normal[0], normal[1], normal[2]}});
      }
    }
    ASSERT_EQ(prims.size(), 6u);

    // the quads as the renderer forms them: 0123 4567 ... or a strip's 0132 2354 ...
    auto quads = [](int type, const std::vector<Vtx>& v) {
      std::vector<std::array<const Vtx*, 4>> q;
      if (type == GL_QUADS) {
        for (size_t i = 0; i + 3 < v.size(); i += 4)
          q.push_back({&v[i], &v[i + 1], &v[i + 2], &v[i + 3]});
      } else {
        for (size_t i = 0; i + 3 < v.size(); i += 2)
          q.push_back({&v[i], &v[i + 1], &v[i + 3], &v[i + 2]});
      }
      return q;
    };
    // 0: +z, 1: -z, 2: away from the axis, 3: towards the axis
    const int facing[6] = {0, 0, 1, 1, 2, 3};
    const float half_width = g.width / 2;
    for (size_t p = 0; p < prims.size(); p++) {
      SCOPED_TRACE(p);
      int seen = 0;
      for (const auto& q : quads(prims[p].first, prims[p].second)) {
        // Newell's normal of the polygon, and its centre
        double n[3] = {0, 0, 0};
        double centre[3] = {0, 0, 0};
        for (int k = 0; k < 4; k++) {
          const float* a = q[k]->p;
          const float* b = q[(k + 1) % 4]->p;
          n[0] += (double(a[1]) - b[1]) * (double(a[2]) + b[2]);
          n[1] += (double(a[2]) - b[2]) * (double(a[0]) + b[0]);
          n[2] += (double(a[0]) - b[0]) * (double(a[1]) + b[1]);
          for (int j = 0; j < 3; j++) centre[j] += a[j] / 4.0;
        }
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (len < 1e-4) continue;  // a closing quad that covers nothing
        seen++;
        const double radial = std::hypot(centre[0], centre[1]);
        double dir[3] = {centre[0] / radial, centre[1] / radial, 0.0};
        if (facing[p] == 0) dir[0] = dir[1] = 0, dir[2] = 1;
        if (facing[p] == 1) dir[0] = dir[1] = 0, dir[2] = -1;
        if (facing[p] == 3) dir[0] = -dir[0], dir[1] = -dir[1];
        EXPECT_GT((n[0] * dir[0] + n[1] * dir[1] + n[2] * dir[2]) / len, 0.1)
            << "quad centred at " << centre[0] << " " << centre[1] << " " << centre[2];
      }
      EXPECT_GE(seen, g.teeth) << "too few quads";

      for (const Vtx& v : prims[p].second) {
        EXPECT_EQ(std::fabs(v.p[2]), half_width);
        if (facing[p] == 0) {
          EXPECT_EQ(v.p[2], half_width);
          EXPECT_EQ(v.n[0], 0.0f);
          EXPECT_EQ(v.n[1], 0.0f);
          EXPECT_EQ(v.n[2], 1.0f);
        } else if (facing[p] == 1) {
          EXPECT_EQ(v.p[2], -half_width);
          EXPECT_EQ(v.n[0], 0.0f);
          EXPECT_EQ(v.n[1], 0.0f);
          EXPECT_EQ(v.n[2], -1.0f);
        } else if (facing[p] == 3) {
          // the hub's normals point at the axis, each along its own vertex
          EXPECT_NEAR(v.n[0], -v.p[0] / g.inner, 1e-6f);
          EXPECT_NEAR(v.n[1], -v.p[1] / g.inner, 1e-6f);
          EXPECT_EQ(v.n[2], 0.0f);
        }
      }
    }

    // the outward strip: its first pair still carries the back face's normal, its
    // closing pair the radial normal of the last tooth
    const std::vector<Vtx>& out = prims[4].second;
    EXPECT_EQ(out[0].n[2], -1.0f);
    EXPECT_EQ(out[1].n[2], -1.0f);
    const double last = (g.teeth - 1) * 2.0 * 3.141592653589793 / g.teeth;
    EXPECT_NEAR(out.back().n[0], std::cos(last), 1e-6);
    EXPECT_NEAR(out.back().n[1], std::sin(last), 1e-6);
    EXPECT_EQ(out.back().n[2], 0.0f);
  }
}

TEST_F(GearsScene, SetUpLeavesTheStateTheSceneNeeds) {
  EXPECT_EQ(c->matrix_mode, 0);  // model-view: draw() does not choose a mode
  EXPECT_TRUE(c->depth_test);
  EXPECT_TRUE(c->cull_face_enabled);
  EXPECT_TRUE(c->lighting_enabled);
  EXPECT_TRUE(c->lights[0].enabled);
  EXPECT_TRUE(c->normalize_enabled);
  EXPECT_EQ(c->viewport.xsize, kWidth);
  EXPECT_EQ(c->viewport.ysize, kHeight);
  for (int i = 0; i < 4; i++) EXPECT_EQ(c->clear_color.v[i], 0.0f);
  const M4& mv = *c->matrix_stack_ptr[0];
  EXPECT_EQ(mv.m[2][3], -45.0f);
}

// The commands of the set-up as the debug print shows them, on a fresh renderer.
TEST(GearsSetUp, IssuesTheCommandsInOrder) {
  reset_scene_globals();
  ZBuffer* zb = ZB_open(640, 480, ZB_PIXEL_XRGB32, 0, nullptr, nullptr, nullptr);
  ASSERT_NE(zb, nullptr);
  glInit(zb);
  glDebug(1);
  CaptureStderr();
  gears_setup_renderer(640, 480);
  const std::string printed = GetCapturedStderr();
  glClose();
  ZB_close(zb);
  reset_scene_globals();

  const std::string head =
      "glClearColor \"0 0 0 0\"\n"
      "glViewport \"0 0 640 480\"\n"
      "glEnableDisable \"2929 1\"\n"
      "glMatrixMode \"5889\"\n"
      "glLoadIdentity \"\"\n"
      "glFrustum \"-1 1 -0.75 0.75 5 60\"\n"
      "glMatrixMode \"5888\"\n"
      "glLoadIdentity \"\"\n"
      "glTranslate \"0 0 -45\"\n"
      "glLight \"16384 4611 5 5 10 0\"\n"
      "glEnableDisable \"2884 1\"\n"
      "glEnableDisable \"2896 1\"\n"
      "glEnableDisable \"16384 1\"\n"
      "glEnableDisable \"2929 1\"\n"
      "glMaterial \"1028 5634 0.8 0.1 0 1\"\n"
      "glShadeModel \"7424\"\n";
  EXPECT_EQ(printed.substr(0, head.size()), head);
  const std::string tail = "glShadeModel \"7425\"\n";
  const std::string last = "glEnableDisable \"2977 1\"\n";  // GL_NORMALIZE, after the lists
  ASSERT_GT(printed.size(), last.size());
  EXPECT_EQ(printed.substr(printed.size() - last.size()), last);

  size_t vertices = 0;
  size_t materials = 0;
  for (size_t at = 0; (at = printed.find('\n', at)) != std::string::npos; at++) {
    vertices += printed.compare(at + 1, 9, "glVertex ") == 0;
    materials += printed.compare(at + 1, 11, "glMaterial ") == 0;
  }
  vertices += printed.compare(0, 9, "glVertex ") == 0;
  EXPECT_EQ(vertices, 532u + 272u + 272u);
  EXPECT_EQ(materials, 3u);
  EXPECT_NE(printed.find("glMaterial \"1028 5634 0 0.8 0.2 1\"\n"), std::string::npos);
  EXPECT_NE(printed.find("glMaterial \"1028 5634 0.2 0.2 1 1\"\n"), std::string::npos);
  EXPECT_NE(printed.find(tail), std::string::npos);
}

// The first frame is drawn with angle 2: gear 2 at -13 degrees, gear 3 at -29.
TEST_F(GearsScene, FirstFrameDrawsAtAngleTwo) {
  glDebug(1);
  CaptureStderr();
  draw();
  const std::string printed = GetCapturedStderr();
  glDebug(0);
  EXPECT_EQ(angle, 2.0f);
  EXPECT_EQ(printed,
            "glPushMatrix \"\"\n"
            "glRotate \"20 1 0 0\"\n"
            "glRotate \"30 0 1 0\"\n"
            "glPushMatrix \"\"\n"
            "glTranslate \"-3 -2 0\"\n"
            "glRotate \"2 0 0 1\"\n"
            "glCallList \"0\"\n"
            "glPopMatrix \"\"\n"
            "glPushMatrix \"\"\n"
            "glTranslate \"3.1 -2 0\"\n"
            "glRotate \"-13 0 0 1\"\n"
            "glCallList \"1\"\n"
            "glPopMatrix \"\"\n"
            "glPushMatrix \"\"\n"
            "glTranslate \"-3.1 4.2 0\"\n"
            "glRotate \"-29 0 0 1\"\n"
            "glCallList \"2\"\n"
            "glPopMatrix \"\"\n"
            "glPopMatrix \"\"\n");
  // the stack is back where it was
  EXPECT_EQ(c->matrix_stack_ptr[0], c->matrix_stack[0]);
}

// Past 358 degrees the angle starts again at 0; the small gears' rotations
// (-2 angle - 9, -2 angle - 25) change by multiples of 720 only.
TEST_F(GearsScene, AngleWrapsBelow360) {
  angle = 358.0f;
  glDebug(1);
  CaptureStderr();
  draw();
  const std::string printed = GetCapturedStderr();
  glDebug(0);
  EXPECT_EQ(angle, 0.0f);
  EXPECT_NE(printed.find("glRotate \"0 0 0 1\"\n"), std::string::npos);
  EXPECT_NE(printed.find("glRotate \"-9 0 0 1\"\n"), std::string::npos);
  EXPECT_NE(printed.find("glRotate \"-25 0 0 1\"\n"), std::string::npos);
}

TEST(GearsAngle, NextAngleTable) {
  const struct {
    float from, to;
  } cases[] = {{0.0f, 2.0f}, {2.0f, 4.0f}, {357.0f, 359.0f}, {358.0f, 0.0f},
               {359.0f, 1.0f}, {359.5f, 1.5f}, {1.25f, 3.25f}};
  for (const auto& k : cases) EXPECT_EQ(gears_next_angle(k.from), k.to) << k.from;
}

// A float that only grew would stop at 2^25 after 2^24 frames; the reduced angle
// still advances by 2 every frame long after that.
TEST(GearsAngle, KeepsAdvancingPastTwoToThe24Frames) {
  float a = 0.0f;
  const std::uint32_t frames = (1u << 24) + 1000u;
  for (std::uint32_t k = 0; k < frames; k++) a = gears_next_angle(a);
  EXPECT_EQ(a, static_cast<float>((2ull * frames) % 360));
  const float before = a;
  a = gears_next_angle(a);
  EXPECT_EQ(a, gears_next_angle(before));
  EXPECT_NE(a, before);
  EXPECT_GE(a, 0.0f);
  EXPECT_LT(a, 360.0f);
}

// The first frame, copied out, shows the three gears in their places.
TEST_F(GearsScene, FirstFrameShowsTheThreeGears) {
  gears_draw_frame();
  const Picture p = frame_picture();
  const PictureStats s = picture_stats(p);
  EXPECT_EQ(check_gears_scene(s, p.width * p.height), "");
}

// Turning the gears barely moves where they lie; turning the view moves them far.
// (The end-to-end test tells the arrow keys' effect from the animation this way.)
TEST_F(GearsScene, ViewTurnsMoveTheGearsAnimationDoesNot) {
  gears_draw_frame();
  const PictureStats first = picture_stats(frame_picture());
  for (int i = 0; i < 90; i++) gears_draw_frame();
  const PictureStats later = picture_stats(frame_picture());
  EXPECT_LT(largest_shift(first, later), 0.005);

  view_rotx += 20.0f;
  gears_draw_frame();
  EXPECT_GT(largest_shift(first, picture_stats(frame_picture())), 0.03);
  view_rotx -= 20.0f;
  view_roty += 20.0f;
  gears_draw_frame();
  EXPECT_GT(largest_shift(first, picture_stats(frame_picture())), 0.03);
  view_roty -= 20.0f;
  gears_draw_frame();
  EXPECT_LT(largest_shift(first, picture_stats(frame_picture())), 0.005);
}

TEST(GearsOpenFrame, FailureIsReportedAndLeavesNoRenderer) {
  const struct {
    int width, height, mode;
  } cases[] = {{40000, 240, ZB_PIXEL_XRGB32}, {320, 240, 2}};
  for (const auto& k : cases) {
    CaptureStderr();
    ZBuffer* zb = gears_open_frame(k.width, k.height, k.mode);
    EXPECT_EQ(GetCapturedStderr(), "ERROR: cannot open the frame.\n");
    EXPECT_EQ(zb, nullptr);
    EXPECT_EQ(gl_ctx, nullptr);
  }
}

}  // namespace
