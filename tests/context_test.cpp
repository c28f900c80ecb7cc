// The rendering context: defaults, fatal errors, release.
#include <cstdlib>
#include <string>

#include "gl_fixture.h"

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

namespace {

using ContextTest = GLTest;

// Exact float comparison of all four components, for defaults that are set rather than computed.
void expect_v4(const V4& v, float x, float y, float z, float w) {
  EXPECT_EQ(v.v[0], x);
  EXPECT_EQ(v.v[1], y);
  EXPECT_EQ(v.v[2], z);
  EXPECT_EQ(v.v[3], w);
}

// Exact element-by-element comparison with the identity matrix.
bool is_identity(const M4& m) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      if (m.m[i][j] != (i == j ? 1.0f : 0.0f)) return false;
  return true;
}

TEST_F(ContextTest, DefaultsAfterInit) {
  // The context keeps the frame buffer it was given, and its viewport first covers the whole
  // frame.
  EXPECT_EQ(c->zb, zb);
  EXPECT_EQ(c->viewport.xmin, 0);
  EXPECT_EQ(c->viewport.ymin, 0);
  EXPECT_EQ(c->viewport.xsize, kWidth);
  EXPECT_EQ(c->viewport.ysize, kHeight);
  EXPECT_EQ(c->viewport.updated, 1);
  // Commands run immediately and are not recorded until a list is opened.
  EXPECT_EQ(c->exec_flag, 1);
  EXPECT_EQ(c->compile_flag, 0);
  EXPECT_EQ(c->print_flag, 0);

  ASSERT_NE(c->current_texture, nullptr);
  EXPECT_EQ(c->current_texture->handle, 0);
  EXPECT_EQ(c->current_texture, find_texture(c, 0));
  EXPECT_EQ(c->texture_2d_enabled, 0);

  EXPECT_EQ(c->matrix_mode, 0);
  // The three matrix stacks hold 32, 8 and 8 entries; each starts at its bottom entry, which holds
  // the identity.
  const int depths[3] = {32, 8, 8};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(c->matrix_stack_depth_max[i], depths[i]);
    EXPECT_EQ(c->matrix_stack_ptr[i], c->matrix_stack[i]);
    EXPECT_TRUE(is_identity(*c->matrix_stack_ptr[i])) << i;
  }
  EXPECT_EQ(c->matrix_model_projection_updated, 1);

  expect_v4(c->current_color, 1, 1, 1, 1);
  // The fixed-point current colour starts at 0xFFFF per component, not the 64512 that glColor
  // encodes for 1.
  for (unsigned int fixed : c->longcurrent_color) EXPECT_EQ(fixed, 0xFFFFu);
  expect_v4(c->current_normal, 1, 0, 0, 0);
  expect_v4(c->current_tex_coord, 0, 0, 0, 1);
  EXPECT_EQ(c->current_edge_flag, 1);

  EXPECT_EQ(c->lighting_enabled, 0);
  EXPECT_EQ(c->cull_face_enabled, 0);
  EXPECT_EQ(c->depth_test, 0);
  EXPECT_EQ(c->color_material_enabled, 0);
  EXPECT_EQ(c->normalize_enabled, 0);
  EXPECT_EQ(c->polygon_mode_front, GL_FILL);
  EXPECT_EQ(c->polygon_mode_back, GL_FILL);
  // 0 is the front-face encoding GL_CCW receives, as the command tests show.
  EXPECT_EQ(c->current_front_face, 0);
  EXPECT_EQ(c->current_cull_face, GL_BACK);
  EXPECT_EQ(c->current_shade_model, GL_SMOOTH);
  EXPECT_EQ(c->render_mode, GL_RENDER);
  EXPECT_EQ(c->select_buffer, nullptr);
  EXPECT_EQ(c->current_color_material_mode, GL_FRONT_AND_BACK);
  EXPECT_EQ(c->current_color_material_type, GL_AMBIENT_AND_DIFFUSE);
  expect_v4(c->clear_color, 0, 0, 0, 0);
  EXPECT_EQ(c->clear_depth, 0.0f);
  EXPECT_EQ(c->gl_resize_viewport, nullptr);
  EXPECT_EQ(c->opaque, nullptr);
  EXPECT_EQ(c->vertex_max, 16);
}

// All lights share one set of defaults and all start disabled, so the enabled-light chain starts
// empty.
TEST_F(ContextTest, EveryLightIsWhiteAndEveryMaterialAlike) {
  for (const GLLight& l : c->lights) {
    expect_v4(l.ambient, 0, 0, 0, 1);
    expect_v4(l.diffuse, 1, 1, 1, 1);
    expect_v4(l.specular, 1, 1, 1, 1);
    expect_v4(l.position, 0, 0, 1, 0);
    EXPECT_EQ(l.spot_cutoff, 180.0f);
    EXPECT_EQ(l.spot_direction.v[2], -1.0f);
    EXPECT_EQ(l.attenuation.v[0], 1.0f);
    EXPECT_EQ(l.enabled, 0);
  }
  EXPECT_EQ(c->first_light, nullptr);
  expect_v4(c->ambient_light_model, 0.2f, 0.2f, 0.2f, 1);
  for (const GLMaterial& m : c->materials) {
    expect_v4(m.emission, 0, 0, 0, 1);
    expect_v4(m.ambient, 0.2f, 0.2f, 0.2f, 1);
    expect_v4(m.diffuse, 0.8f, 0.8f, 0.8f, 1);
    expect_v4(m.specular, 0, 0, 0, 1);
    EXPECT_EQ(m.shininess, 0.0f);
  }
}

// glClose then glInit again in the same process; neither stdout nor stderr may receive anything.
TEST_F(ContextTest, InitPrintsNothing) {
  glClose();
  CaptureStdout();
  CaptureStderr();
  glInit(zb);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(GetCapturedStdout(), "");
}

TEST_F(ContextTest, CloseReleasesTheContextAndClearsIt) {
  // Lists, textures and a grown vertex buffer: the leak checker of the sanitizer build
  // reports anything that glClose leaves behind.
  glNewList(3, GL_COMPILE);
  // 300 vertex commands of 5 cells each come to 1500 cells in list 3.
  for (int i = 0; i < 300; i++) glVertex3f(0, 0, 0);
  glEndList();
  alloc_texture(c, 7);
  glClose();
  EXPECT_EQ(gl_ctx, nullptr);
  // After glClose, entry points fail their context assertion.
  EXPECT_DEATH(glEnable(GL_CULL_FACE), "Assertion `gl_ctx != NULL' failed");
  glInit(zb);
  // A fresh context starts with no lists, even though list 3 existed before the close.
  EXPECT_EQ(glIsList(3), 0);
}

// Handle 256 lands in the same chain as handle 0, and a new texture goes to the head of its chain:
// the table slot points to it and the previous head becomes its next.
TEST_F(ContextTest, TextureTableChains) {
  EXPECT_EQ(find_texture(c, -1), nullptr);
  EXPECT_EQ(find_texture(c, 256), nullptr);
  GLTexture* a = alloc_texture(c, 256);  // same chain as texture 0
  GLTexture* zero = find_texture(c, 0);
  EXPECT_EQ(c->shared_state.texture_hash_table[0], a);
  EXPECT_EQ(a->next, zero);
  EXPECT_EQ(zero->prev, a);
  EXPECT_EQ(a->prev, nullptr);
  EXPECT_EQ(find_texture(c, 256), a);
  // Negative handles are rejected by assertion, not by returning null.
  EXPECT_DEATH(alloc_texture(c, -5), "Assertion `h >= 0' failed");
}

// The output is exactly the prefix, the formatted message and one added newline, even when the
// message already ends in one; the exit code is 1.
TEST(FatalErrorTest, PrintsPrefixMessageAndNewlineThenExitsWithOne) {
  EXPECT_EXIT(gl_fatal_error("list %d not defined", 7), ::testing::ExitedWithCode(1),
              "^Vexa: fatal error: list 7 not defined\n$");
  EXPECT_EXIT(gl_fatal_error("ends with a newline\n"), ::testing::ExitedWithCode(1),
              "^Vexa: fatal error: ends with a newline\n\n$");
}

// Handlers registered with atexit still run, so their output follows the message.
TEST(FatalErrorTest, ExitHandlersRun) {
  EXPECT_EXIT(
      {
        std::atexit([] { std::fputs("handler ran\n", stderr); });
        gl_fatal_error("bye");
      },
      ::testing::ExitedWithCode(1), "bye\nhandler ran\n$");
}

TEST(MessageSinkTest, PrintNothing) {
  CaptureStdout();
  CaptureStderr();
  vxa_warning("warning %d %s", 1, "x");
  vxa_trace("trace %f", 1.0);
  vxa_fixme("fixme");
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_EQ(GetCapturedStdout(), "");
}

}  // namespace
