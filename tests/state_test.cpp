// State commands through the gl* entry points: the viewport and its checks (size,
// lying inside the frame, edges that would overflow int, the resize hook), every
// handled capability, shade/cull/front-face/polygon modes, and clearing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "death_regex.h"
#include "gl_fixture.h"

namespace {

// Adds helpers to the GLTest fixture: a byte-for-byte copy of the whole context, and reads and
// fills of the kWidth by kHeight colour and depth buffers.
class State : public GLTest {
 protected:
  // The whole context as bytes: a command that must change nothing leaves them all.
  std::unique_ptr<unsigned char[]> snapshot() const {
    // The copy spans exactly sizeof(GLContext) bytes, the same span that unchanged_since compares,
    // so a change to any field fails the comparison, even in a field no test reads.
    auto s = std::make_unique<unsigned char[]>(sizeof(GLContext));
    std::memcpy(s.get(), c, sizeof(GLContext));
    return s;
  }
  bool unchanged_since(const std::unique_ptr<unsigned char[]>& s) const {
    return std::memcmp(s.get(), c, sizeof(GLContext)) == 0;
  }
  void expect_viewport(int x, int y, int w, int h) const {
    EXPECT_EQ(c->viewport.xmin, x);
    EXPECT_EQ(c->viewport.ymin, y);
    EXPECT_EQ(c->viewport.xsize, w);
    EXPECT_EQ(c->viewport.ysize, h);
  }
  // Colour rows are linesize bytes apart and pixels 2 bytes apart, so pixel (3, 1) is at byte
  // linesize + 6 of pbuf; the depth buffer is indexed by y * kWidth + x instead.
  PIXEL pixel(int x, int y) const {
    return *reinterpret_cast<const PIXEL*>(reinterpret_cast<const unsigned char*>(zb->pbuf) +
                                           y * zb->linesize + x * 2);
  }
  // Puts known values in both buffers, so a later clear shows which of them it wrote and which it
  // left alone.
  void fill_frame(PIXEL colour, unsigned short depth) {
    for (int y = 0; y < kHeight; y++)
      for (int x = 0; x < kWidth; x++) {
        *reinterpret_cast<PIXEL*>(reinterpret_cast<unsigned char*>(zb->pbuf) + y * zb->linesize +
                                  x * 2) = colour;
        zb->zbuf[y * kWidth + x] = depth;
      }
  }
  bool every_pixel_is(PIXEL colour) const {
    for (int y = 0; y < kHeight; y++)
      for (int x = 0; x < kWidth; x++)
        if (pixel(x, y) != colour) return false;
    return true;
  }
  bool every_depth_is(unsigned short depth) const {
    for (int i = 0; i < kWidth * kHeight; i++)
      if (zb->zbuf[i] != depth) return false;
    return true;
  }
};

// ---------------------------------------------------------------- viewport

TEST_F(State, ViewportWithTheCurrentValuesDoesNothing) {
  // The fixture's viewport already covers the whole frame, so these arguments match it; updated
  // staying 0 shows the call returned before storing anything.
  c->viewport.updated = 0;
  c->gl_resize_viewport = [](GLContext*, int*, int*) { return 1; };  // would end the process
  glViewport(0, 0, kWidth, kHeight);
  EXPECT_EQ(c->viewport.updated, 0);
}

TEST_F(State, ViewportsInsideTheFrameAreStored) {
  const struct {
    int x, y, w, h;
  } cases[] = {{0, 0, 1, 1}, {10, 5, 20, 15}, {31, 23, 1, 1}, {1, 1, 31, 23}, {0, 0, 32, 23}};
  for (const auto& v : cases) {
    c->viewport.updated = 0;
    glViewport(v.x, v.y, v.w, v.h);
    expect_viewport(v.x, v.y, v.w, v.h);
    EXPECT_EQ(c->viewport.updated, 1);
  }
}

// Each case runs in a death-test child that must exit with code 1 and print the matched message.
// The size is checked before the frame: width 0 with height 240 reports the size, not the frame.
TEST_F(State, ViewportChecksEndTheProcess) {
  const std::string outside = "does not lie inside the 32x24 frame";
  const struct {
    int x, y, w, h;
    std::string message;
  } cases[] = {
      {0, 0, 0, 240, "glViewport: size too small"},
      {0, 0, 320, -5, "glViewport: size too small"},
      {5, 5, INT_MIN, 10, "glViewport: size too small"},
      {-1, 0, 10, 10, "glViewport: viewport -1 0 10 10 " + outside},
      {0, -1, 10, 10, "glViewport: viewport 0 -1 10 10 " + outside},
      {0, 0, 33, 24, "glViewport: viewport 0 0 33 24 " + outside},
      {0, 0, 32, 25, "glViewport: viewport 0 0 32 25 " + outside},
      {30, 0, 5, 10, "glViewport: viewport 30 0 5 10 " + outside},
      // x + width and y + height overflow int.
      {INT_MAX, 0, INT_MAX, 10, "glViewport: viewport 2147483647 0 2147483647 10 " + outside},
      {0, 10, 10, INT_MAX, "glViewport: viewport 0 10 10 2147483647 " + outside},
      {INT_MIN, 0, INT_MAX, 10, "glViewport: viewport -2147483648 0 2147483647 10 " + outside},
  };
  // The streamed arguments name the failing case, which the size message alone would not.
  for (const auto& v : cases)
    EXPECT_EXIT(glViewport(v.x, v.y, v.w, v.h), testing::ExitedWithCode(1),
                fatal_regex(v.message))
        << v.x << " " << v.y << " " << v.w << " " << v.h;
}

// The hook lambdas capture nothing, so they report what they saw through these globals.
int hook_calls;
int hook_right, hook_bottom;

TEST_F(State, ResizeHookSeesTheEdgesAndMayChangeThem) {
  hook_calls = 0;
  // Clamps the requested edges to the frame, as a program with a fixed screen might.
  c->gl_resize_viewport = [](GLContext* ctx, int* right, int* bottom) {
    hook_calls++;
    hook_right = *right;
    hook_bottom = *bottom;
    // Both edges are absolute, x + width and y + height, and the stored size becomes edge minus
    // origin.
    if (*right > ctx->zb->xsize) *right = ctx->zb->xsize;
    if (*bottom > ctx->zb->ysize) *bottom = ctx->zb->ysize;
    return 0;
  };
  glViewport(10, 20, 100, 200);
  EXPECT_EQ(hook_calls, 1);
  // The hook sees right = 10 + 100 and bottom = 20 + 200; after clamping to 32 and 24 the viewport
  // is 32 - 10 = 22 wide and 24 - 20 = 4 high.
  EXPECT_EQ(hook_right, 110);
  EXPECT_EQ(hook_bottom, 220);
  expect_viewport(10, 20, 22, 4);

  // Edges beyond int reach the hook saturated.
  glViewport(1, 2, INT_MAX, INT_MAX);
  // 1 + INT_MAX and 2 + INT_MAX would overflow, so both arrive as INT_MAX; clamped, they give 32 -
  // 1 = 31 by 24 - 2 = 22.
  EXPECT_EQ(hook_right, INT_MAX);
  EXPECT_EQ(hook_bottom, INT_MAX);
  expect_viewport(1, 2, 31, 22);
}

TEST_F(State, ResizeHookFailureAndItsResultAreChecked) {
  // A negative hook result ends the process with its own message, before any size or frame check.
  c->gl_resize_viewport = [](GLContext*, int*, int*) { return -1; };
  EXPECT_EXIT(glViewport(0, 0, 10, 10), testing::ExitedWithCode(1),
              fatal_regex("glViewport: error while resizing display"));

  // The checks apply to what the hook leaves.
  c->gl_resize_viewport = [](GLContext*, int* right, int*) {
    *right = 3;
    return 0;
  };
  // A right edge of 3 with x = 5 gives a width of -2, caught by the size check.
  EXPECT_EXIT(glViewport(5, 0, 10, 10), testing::ExitedWithCode(1),
              fatal_regex("glViewport: size too small"));
  c->gl_resize_viewport = [](GLContext*, int* right, int*) {
    *right = 1000;
    return 0;
  };
  // A right edge of 1000 gives a width of 995, and the frame message shows the width the hook
  // left, not the 10 requested.
  EXPECT_EXIT(glViewport(5, 0, 10, 10), testing::ExitedWithCode(1),
              fatal_regex("glViewport: viewport 5 0 995 10 does not lie inside the 32x24 frame"));
}

// ---------------------------------------------------------------- capabilities

struct FlagCase {
  // Pairs a capability with the int member of GLContext that glEnable and glDisable set for it.
  int cap;
  // A pointer to member, read as c->*field, so one loop checks each flag against its own field.
  int GLContext::*field;
};

TEST_F(State, EnableAndDisableEveryFlag) {
  const FlagCase cases[] = {
      {GL_CULL_FACE, &GLContext::cull_face_enabled},
      {GL_LIGHTING, &GLContext::lighting_enabled},
      {GL_COLOR_MATERIAL, &GLContext::color_material_enabled},
      {GL_DEPTH_TEST, &GLContext::depth_test},
      {GL_NORMALIZE, &GLContext::normalize_enabled},
      {GL_TEXTURE_2D, &GLContext::texture_2d_enabled},
  };
  for (const FlagCase& f : cases) {
    // Each flag starts at 0 in a fresh context; std::hex prints the capability in the hexadecimal
    // form the GL enums take.
    EXPECT_EQ(c->*f.field, 0) << std::hex << f.cap;
    glEnable(f.cap);
    EXPECT_EQ(c->*f.field, 1) << std::hex << f.cap;
    glDisable(f.cap);
    EXPECT_EQ(c->*f.field, 0) << std::hex << f.cap;
  }
}

// The values give the bits: fill alone is 1, all three are 7, dropping line leaves 5, so line is 2
// and point is 4.
TEST_F(State, PolygonOffsetModesAreBitsOfOneSet) {
  glEnable(GL_POLYGON_OFFSET_FILL);
  EXPECT_EQ(c->offset_states, 1);
  glEnable(GL_POLYGON_OFFSET_LINE);
  glEnable(GL_POLYGON_OFFSET_POINT);
  EXPECT_EQ(c->offset_states, 7);
  glDisable(GL_POLYGON_OFFSET_LINE);
  EXPECT_EQ(c->offset_states, 5);
  glDisable(GL_POLYGON_OFFSET_FILL);
  EXPECT_EQ(c->offset_states, 4);
  glDisable(GL_POLYGON_OFFSET_POINT);
  EXPECT_EQ(c->offset_states, 0);
}

// first_light points at the light enabled last: each glEnable puts its light at the head.
TEST_F(State, AllSixteenLightsCanBeSwitched) {
  for (int i = 0; i < MAX_LIGHTS; i++) {
    glEnable(GL_LIGHT0 + i);
    EXPECT_EQ(c->lights[i].enabled, 1) << i;
    EXPECT_EQ(c->first_light, &c->lights[i]) << i;
  }
  // GL_LIGHT0 + 15; once light 15 is disabled, the head falls back to light 14, enabled just
  // before it.
  glDisable(0x400F);
  EXPECT_EQ(c->lights[15].enabled, 0);
  EXPECT_EQ(c->first_light, &c->lights[14]);
}

// Compares every byte of the context, so a stray write anywhere fails the test; 0x3FFF is one
// below GL_LIGHT0.
TEST_F(State, OtherCapabilitiesAndHintsChangeNothing) {
  const auto before = snapshot();
  glEnable(0x4010);  // one past the sixteenth light
  glEnable(0x3FFF);
  glEnable(GL_FOG);
  glDisable(GL_FOG);
  glEnable(GL_BLEND);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  EXPECT_TRUE(unchanged_since(before));
}

// ---------------------------------------------------------------- polygon state

TEST_F(State, ShadeCullAndFrontFace) {
  glShadeModel(GL_FLAT);
  EXPECT_EQ(c->current_shade_model, GL_FLAT);
  glShadeModel(GL_SMOOTH);
  EXPECT_EQ(c->current_shade_model, GL_SMOOTH);
  for (int mode : {GL_FRONT, GL_FRONT_AND_BACK, GL_BACK}) {
    glCullFace(mode);
    EXPECT_EQ(c->current_cull_face, mode);
  }
  glFrontFace(GL_CW);
  // The front face is stored as 1 for GL_CW and 0 for GL_CCW, not as the enum.
  EXPECT_EQ(c->current_front_face, 1);
  glFrontFace(GL_CCW);
  EXPECT_EQ(c->current_front_face, 0);
}

TEST_F(State, PolygonModeByFace) {
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  EXPECT_EQ(c->polygon_mode_front, GL_LINE);
  EXPECT_EQ(c->polygon_mode_back, GL_LINE);
  glPolygonMode(GL_FRONT, GL_POINT);
  EXPECT_EQ(c->polygon_mode_front, GL_POINT);
  EXPECT_EQ(c->polygon_mode_back, GL_LINE);
  glPolygonMode(GL_BACK, GL_FILL);
  EXPECT_EQ(c->polygon_mode_front, GL_POINT);
  EXPECT_EQ(c->polygon_mode_back, GL_FILL);
}

// Calls the handler directly with a parameter array laid out as op, face, mode, bypassing the
// entry point's face check.
TEST_F(State, PolygonModeHandlerRejectsOtherFaces) {
  // The entry point checks the face; a handler can still meet a bad one.
  GLParam p[3] = {};
  p[0].op = OP_PolygonMode;
  p[1].i = GL_FRONT_FACE;
  p[2].i = GL_LINE;
  // Expects the assert(0) in misc.cpp that the handler reaches for a face other than front, back
  // or both.
  EXPECT_DEATH(glopPolygonMode(c, p), assertion_regex("misc.cpp", "0"));
}

TEST_F(State, PolygonOffsetValuesAreRecorded) {
  GLParam p[3] = {};
  p[0].op = OP_PolygonOffset;
  p[1].f = 1.5f;
  p[2].f = -2.0f;
  glopPolygonOffset(c, p);
  EXPECT_EQ(c->offset_factor, 1.5f);
  EXPECT_EQ(c->offset_units, -2.0f);
}

// ---------------------------------------------------------------- clearing

TEST_F(State, ClearColourFillsEveryPixelAndLeavesTheDepths) {
  // Non-zero colour and depth first, so each clear's effect on either buffer is visible.
  fill_frame(0x1234, 0x5678);
  glClearColor(1, 0, 1, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // Red 1 gives 0xF800 and blue 1 gives 0x001F in the 5-6-5 layout; together they give 0xF81F, and
  // alpha plays no part.
  EXPECT_TRUE(every_pixel_is(0xF81F));
  EXPECT_TRUE(every_depth_is(0x5678));
}

// clear_depth keeps the 1.0 given, yet the depth buffer is still filled with 0.
TEST_F(State, ClearDepthAlwaysFillsWithZero) {
  fill_frame(0x1234, 0x5678);
  glClearDepth(1.0);
  EXPECT_EQ(c->clear_depth, 1.0f);
  glClear(GL_DEPTH_BUFFER_BIT);
  EXPECT_TRUE(every_depth_is(0));
  EXPECT_TRUE(every_pixel_is(0x1234));

  fill_frame(0x1234, 0x5678);
  // The stencil bit is accepted with the others; the clear colour is still the context's initial
  // one, which gives 0x0000.
  glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  EXPECT_TRUE(every_depth_is(0));
  EXPECT_TRUE(every_pixel_is(0x0000));
}

// Each component is scaled by 65535 and truncated, then cut to its field: 0.5 gives 32767 =
// 0x7FFF, whose top 5 bits shifted to red give 0x7800, top 6 bits shifted to green 0x03E0, and top
// 5 bits as blue 0x000F.
TEST_F(State, ClearColourComponentsScaleBy65535AndClamp) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  const struct {
    float r, g, b;
    PIXEL pixel;
  } cases[] = {
      {0.5f, 0, 0, 0x7800},  // 32767: truncated
      {0, 0.5f, 0, 0x03E0},
      {0, 0, 0.5f, 0x000F},
      {1, 1, 1, 0xFFFF},
      // Outside 0..1 each component is clamped, NaN to 0.
      {2, -1, nan, 0xF800},
      {-inf, inf, 0, 0x07E0},
      {nan, nan, 1e30f, 0x001F},
  };
  for (const auto& t : cases) {
    glClearColor(t.r, t.g, t.b, 0.25f);
    glClear(GL_COLOR_BUFFER_BIT);
    // On failure, prints the case and the first pixel in hexadecimal.
    EXPECT_TRUE(every_pixel_is(t.pixel)) << t.r << " " << t.g << " " << t.b << ": " << std::hex
                                         << pixel(0, 0);
  }
  // The clear colour itself is stored as given.
  EXPECT_EQ(c->clear_color.v[2], 1e30f);
  // Alpha 0.25 is kept even though no pixel shows it.
  EXPECT_EQ(c->clear_color.v[3], 0.25f);
}

}  // namespace
