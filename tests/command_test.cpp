// Encoding, dispatch and printing of commands.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "gl_fixture.h"

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

namespace {

// Fixture for the command tests; its helper prints one call without changing the context, because
// the call is only recorded into a list, never executed.
class CommandTest : public GLTest {
 protected:
  // Records one call into list 0 without executing it and returns what it printed.
  std::string printed_while_compiling(const std::function<void()>& call) {
    // In GL_COMPILE mode the call is stored rather than run, so context state stays at its
    // defaults and the same helper can be reused for every case.
    glNewList(0, GL_COMPILE);
    glDebug(1);
    // Capture starts only after printing is switched on, so the returned text holds nothing but
    // what the call itself printed.
    CaptureStderr();
    call();
    std::string out = GetCapturedStderr();
    // Printing is switched off before glEndList, so the end-of-list command does not print; the
    // stderr capture has already ended either way.
    glDebug(0);
    glEndList();
    return out;
  }
};

// One printing case: a label for failure messages, the entry point to call, and the exact stderr
// text expected, where an empty string means the call prints nothing.
struct PrintCase {
  const char* name;
  std::function<void()> call;
  const char* line;
};

// Enum arguments printed with %C come out as plain integers, e.g. GL_TRIANGLES prints as 4. The
// colour line adds the three fixed-point cells after the four floats: 1, 0.5 and 0 become 64512,
// 32768 and 1024. GL_CW is stored as 1. The unsigned name 4000000000 is read back through %d as a
// signed int: 4000000000 - 4294967296 = -294967296. Flush, polygon offset and glDebug print
// nothing while compiling.
TEST_F(CommandTest, PrintsEachCommandAsItsPatternSays) {
  // Static, so the capture-less lambda below can refer to it; glLoadMatrix's pattern prints none
  // of its sixteen values.
  static float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const PrintCase cases[] = {
      {"begin", [] { glBegin(GL_TRIANGLES); }, "glBegin \"4\"\n"},
      {"enable", [] { glEnable(GL_DEPTH_TEST); }, "glEnableDisable \"2929 1\"\n"},
      {"colour", [] { glColor3f(1, 0.5f, 0); }, "glColor \"1 0.5 0 1 64512 32768 1024\"\n"},
      {"end", [] { glEnd(); }, "glEnd \"\"\n"},
      {"matrix", [] { glLoadMatrixf(matrix); }, "glLoadMatrix \"\"\n"},
      {"frustum", [] { glFrustum(-1, 1, -0.75, 0.75, 5, 60); },
       "glFrustum \"-1 1 -0.75 0.75 5 60\"\n"},
      {"texenv", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL); },
       "glTexEnv \"8960 8704 8449 0 0 0 0\"\n"},
      {"front face", [] { glFrontFace(GL_CW); }, "glFrontFace \"1\"\n"},
      {"unsigned name", [] { glPushName(4000000000u); }, "glPushName \"-294967296\"\n"},
      {"light model", [] { glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1); },
       "glLightModel \"2898 1 0 0 0\"\n"},
      {"call list", [] { glCallList(3); }, "glCallList \"3\"\n"},
      {"clear depth", [] { glClearDepth(0.25); }, "glClearDepth \"0.25\"\n"},
      {"flush", [] { glFlush(); }, ""},
      {"polygon offset", [] { glPolygonOffset(1, 2); }, ""},
      {"debug itself", [] { glDebug(1); }, ""},
  };
  for (const PrintCase& pc : cases) {
    // The case name labels any mismatch, since all cases share one assertion.
    EXPECT_EQ(printed_while_compiling(pc.call), pc.line) << pc.name;
  }
}

// A %p cell prints as the full pointer-sized integer; on 64-bit targets the value has bits above
// 32, so printing only an int's worth would give a different number.
TEST_F(CommandTest, PointerCellPrintsItsWholeValue) {
  // Zero-initialised: only the code cell and its one argument cell are set, and gl_print_op is
  // called directly, with no list or context.
  GLParam cmd[2] = {};
  cmd[0].op = OP_NextBuffer;
  const std::intptr_t value = sizeof(void*) == 8 ? static_cast<std::intptr_t>(0x123456789LL) : 0x12345678;
  cmd[1].p = reinterpret_cast<void*>(value);
  CaptureStderr();
  gl_print_op(stderr, cmd);
  EXPECT_EQ(GetCapturedStderr(), "glNextBuffer \"" + std::to_string(value) + "\"\n");
}

// glDebug(0) turns printing off again, so glBegin prints nothing; glDebug is also never stored in
// the list.
TEST_F(CommandTest, DebugStopsPrintingAndIsNoCommand) {
  glNewList(0, GL_COMPILE);
  glDebug(1);
  glDebug(0);
  CaptureStderr();
  glBegin(GL_POINTS);
  EXPECT_EQ(GetCapturedStderr(), "");
  glEndList();
  EXPECT_EQ(list_cells(0)[0].op, OP_Begin);  // glDebug recorded nothing
  // glBegin takes two cells (code and mode), so glEndList at cell 2 shows nothing was stored
  // between them.
  EXPECT_EQ(list_cells(0)[2].op, OP_EndList);
}

// A colour given to glColor4f and the three fixed-point cells the list should hold for it.
struct ColorCase {
  float r, g, b;
  unsigned int fr, fg, fb;
};

// Red and blue map 0 to 1024 and 1 to 64512, green maps 0 to 512 and 1 to 65024, and 0.5 maps to
// 32768 in all three. Out-of-range values clamp: 2 encodes as 1, -1 as 0, and NaN as 0 (blue
// 1024).
TEST_F(CommandTest, ColourCarriesClampedFixedPoint) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const ColorCase cases[] = {
      {0, 0, 0, 1024, 512, 1024},
      {1, 1, 1, 64512, 65024, 64512},
      {0.5f, 0.5f, 0.5f, 32768, 32768, 32768},
      {2, -1, nan, 64512, 512, 1024},  // outside 0..1 and NaN are clamped
  };
  glNewList(0, GL_COMPILE);
  // Each glColor4f stores one OP_Color block, laid out one after another in list 0.
  for (const ColorCase& k : cases) glColor4f(k.r, k.g, k.b, 1);
  glEndList();
  const GLParam* cell = list_cells(0);
  for (const ColorCase& k : cases) {
    ASSERT_EQ(cell[0].op, OP_Color);
    // Cells 1 to 4 hold the floats and cells 5 to 7 the fixed-point values, matching the "%f %f %f
    // %f %d %d %d" print pattern.
    EXPECT_EQ(cell[5].ui, k.fr);
    EXPECT_EQ(cell[6].ui, k.fg);
    EXPECT_EQ(cell[7].ui, k.fb);
    // Step over one whole colour block, 8 cells, to reach the next.
    cell += op_table_size[OP_Color];
  }
}

// Each block is checked at the offsets its size implies. Material and light use 7 cells (code,
// face or light, parameter, four floats), the light model uses 6, front face 2, and vertex and
// texture coordinate 5. A single-value parameter fills the first float and leaves the other three
// 0.
TEST_F(CommandTest, ArgumentCellsAsEncoded) {
  float shininess = 12;
  float diffuse[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  float cutoff = 45;          // one value only: nothing past it may be read
  float direction[3] = {1, 2, 3};
  float two_side = 1;
  glNewList(0, GL_COMPILE);
  glMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, &cutoff);
  glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, direction);
  glLightModelfv(GL_LIGHT_MODEL_TWO_SIDE, &two_side);
  glFrontFace(GL_CCW);
  glVertex2f(3, 4);
  glTexCoord2f(5, 6);
  glEndList();

  const GLParam* p = list_cells(0);
  auto expect_floats = [](const GLParam* cells, std::initializer_list<float> values) {
    for (float v : values) EXPECT_EQ((cells++)->f, v);
  };
  EXPECT_EQ(p[0].op, OP_Material);
  // The floats begin after the code, face and parameter cells.
  expect_floats(p + 3, {12, 0, 0, 0});
  p += 7;
  expect_floats(p + 3, {0.1f, 0.2f, 0.3f, 0.4f});
  p += 7;
  EXPECT_EQ(p[0].op, OP_Light);
  EXPECT_EQ(p[2].i, GL_SPOT_CUTOFF);
  expect_floats(p + 3, {45, 0, 0, 0});
  p += 7;
  expect_floats(p + 3, {1, 2, 3, 0});
  p += 7;
  EXPECT_EQ(p[0].op, OP_LightModel);
  // The light model has no face cell, so its floats start one cell earlier than material's.
  expect_floats(p + 2, {1, 0, 0, 0});
  p += 6;
  EXPECT_EQ(p[0].op, OP_FrontFace);
  // GL_CCW is stored as 0, just as GL_CW is stored as 1.
  EXPECT_EQ(p[1].i, 0);
  p += 2;
  // The two-component forms fill in z = 0 and w = 1.
  expect_floats(p + 1, {3, 4, 0, 1});
  p += 5;
  EXPECT_EQ(p[0].op, OP_TexCoord);
  expect_floats(p + 1, {5, 6, 0, 1});
}

// The argument check runs when the call is recorded, but the state change waits until the list is
// called.
TEST_F(CommandTest, CompiledCommandDoesNotRunUntilCalledButIsChecked) {
  glNewList(0, GL_COMPILE);
  glShadeModel(GL_FLAT);
  glEndList();
  EXPECT_EQ(c->current_shade_model, GL_SMOOTH);
  // The statement runs in a separate death-test process, so list 1, opened there, does not stay
  // open in this test.
  EXPECT_DEATH(
      {
        glNewList(1, GL_COMPILE);
        glShadeModel(GL_LINE);
      },
      "Assertion `mode == GL_FLAT \\|\\| mode == GL_SMOOTH' failed");
  // Executing list 0 is what applies GL_FLAT.
  glCallList(0);
  EXPECT_EQ(c->current_shade_model, GL_FLAT);
}

// One entry-point check: a label, a call with a bad argument, and the regular expression its
// assertion text must match.
struct AssertCase {
  const char* name;
  std::function<void()> call;
  // The expressions copy each condition's spacing exactly (e.g. "mode==GL_FILL" without spaces),
  // so they must be kept in step with the assert text.
  const char* condition;  // a regular expression
};

TEST_F(CommandTest, EntryPointChecksAbortWithTheirCondition) {
  const AssertCase cases[] = {
      {"shade model", [] { glShadeModel(GL_FRONT); }, "mode == GL_FLAT \\|\\| mode == GL_SMOOTH"},
      {"cull face", [] { glCullFace(GL_CW); },
       "mode == GL_BACK \\|\\| mode == GL_FRONT \\|\\| mode == GL_FRONT_AND_BACK"},
      {"front face", [] { glFrontFace(GL_FRONT); }, "mode == GL_CCW \\|\\| mode == GL_CW"},
      {"polygon face first", [] { glPolygonMode(GL_CW, GL_CW); },
       "face == GL_BACK \\|\\| face == GL_FRONT \\|\\| face == GL_FRONT_AND_BACK"},
      {"polygon mode", [] { glPolygonMode(GL_FRONT, GL_CW); },
       "mode == GL_POINT \\|\\| mode == GL_LINE \\|\\| mode==GL_FILL"},
      {"material face", [] { float v[4] = {}; glMaterialfv(GL_CW, GL_DIFFUSE, v); },
       "mode == GL_FRONT \\|\\| mode == GL_BACK \\|\\| mode==GL_FRONT_AND_BACK"},
  };
  for (const AssertCase& k : cases) {
    // Each report must name api.cpp with some line number before the condition.
    EXPECT_DEATH(k.call(), std::string("api\\.cpp:[0-9]+: Assertion `") + k.condition + "' failed")
        << k.name;
  }
}

// Without the fixture no context exists; glInit checks its frame buffer argument instead of the
// context.
TEST(NoContextTest, RendererCallsNeedAContext) {
  ASSERT_EQ(gl_ctx, nullptr);
  EXPECT_DEATH(glEnable(GL_DEPTH_TEST), "Assertion `gl_ctx != NULL' failed");
  EXPECT_DEATH(glGenLists(1), "Assertion `gl_ctx != NULL' failed");
  EXPECT_DEATH(glInit(nullptr), "Assertion `zbuffer1 != NULL' failed");
}

// Every code in order, with its cells (code included), print pattern and handler.
TEST(OpTablesTest, EveryRowOfTheThreeTables) {
  // One code's expected entries in the three tables: size in cells, print pattern and handler.
  struct Row {
    int op;
    int size;
    const char* pattern;
    GLOpFunc handler;
  };
  const Row rows[] = {
      {OP_Color, 8, "glColor \"%f %f %f %f %d %d %d\"", glopColor},
      {OP_TexCoord, 5, "glTexCoord \"%f %f %f %f\"", glopTexCoord},
      {OP_EdgeFlag, 2, "glEdgeFlag \"%d\"", glopEdgeFlag},
      {OP_Normal, 4, "glNormal \"%f %f %f\"", glopNormal},
      {OP_Begin, 2, "glBegin \"%C\"", glopBegin},
      {OP_Vertex, 5, "glVertex \"%f %f %f %f\"", glopVertex},
      {OP_End, 1, "glEnd \"\"", glopEnd},
      {OP_EnableDisable, 3, "glEnableDisable \"%C %d\"", glopEnableDisable},
      {OP_MatrixMode, 2, "glMatrixMode \"%C\"", glopMatrixMode},
      {OP_LoadMatrix, 17, "glLoadMatrix \"\"", glopLoadMatrix},
      {OP_LoadIdentity, 1, "glLoadIdentity \"\"", glopLoadIdentity},
      {OP_MultMatrix, 17, "glMultMatrix \"\"", glopMultMatrix},
      {OP_PushMatrix, 1, "glPushMatrix \"\"", glopPushMatrix},
      {OP_PopMatrix, 1, "glPopMatrix \"\"", glopPopMatrix},
      {OP_Rotate, 5, "glRotate \"%f %f %f %f\"", glopRotate},
      {OP_Translate, 4, "glTranslate \"%f %f %f\"", glopTranslate},
      {OP_Scale, 4, "glScale \"%f %f %f\"", glopScale},
      {OP_Viewport, 5, "glViewport \"%d %d %d %d\"", glopViewport},
      {OP_Frustum, 7, "glFrustum \"%f %f %f %f %f %f\"", glopFrustum},
      {OP_Material, 7, "glMaterial \"%C %C %f %f %f %f\"", glopMaterial},
      {OP_ColorMaterial, 3, "glColorMaterial \"%C %C\"", glopColorMaterial},
      {OP_Light, 7, "glLight \"%C %C %f %f %f %f\"", glopLight},
      {OP_LightModel, 6, "glLightModel \"%C %f %f %f %f\"", glopLightModel},
      {OP_Clear, 2, "glClear \"%d\"", glopClear},
      {OP_ClearColor, 5, "glClearColor \"%f %f %f %f\"", glopClearColor},
      {OP_ClearDepth, 2, "glClearDepth \"%f\"", glopClearDepth},
      {OP_InitNames, 1, "glInitNames \"\"", glopInitNames},
      {OP_PushName, 2, "glPushName \"%d\"", glopPushName},
      {OP_PopName, 1, "glPopName \"\"", glopPopName},
      {OP_LoadName, 2, "glLoadName \"%d\"", glopLoadName},
      {OP_TexImage2D, 10, "glTexImage2D \"%d %d %d %d %d %d %d %d %d\"", glopTexImage2D},
      {OP_BindTexture, 3, "glBindTexture \"%C %d\"", glopBindTexture},
      {OP_TexEnv, 8, "glTexEnv \"%C %C %C %f %f %f %f\"", glopTexEnv},
      {OP_TexParameter, 8, "glTexParameter \"%C %C %C %f %f %f %f\"", glopTexParameter},
      {OP_PixelStore, 3, "glPixelStore \"%C %C\"", glopPixelStore},
      {OP_ShadeModel, 2, "glShadeModel \"%C\"", glopShadeModel},
      {OP_CullFace, 2, "glCullFace \"%C\"", glopCullFace},
      {OP_FrontFace, 2, "glFrontFace \"%C\"", glopFrontFace},
      {OP_PolygonMode, 3, "glPolygonMode \"%C %C\"", glopPolygonMode},
      {OP_CallList, 2, "glCallList \"%d\"", glopCallList},
      {OP_Hint, 3, "glHint \"%C %C\"", glopHint},
      {OP_EndList, 1, "glEndList \"\"", glopEndList},
      {OP_NextBuffer, 2, "glNextBuffer \"%p\"", glopNextBuffer},
      {OP_ArrayElement, 2, "glArrayElement \"%d\"", glopArrayElement},
      {OP_EnableClientState, 2, "glEnableClientState \"%C\"", glopEnableClientState},
      {OP_DisableClientState, 2, "glDisableClientState \"%C\"", glopDisableClientState},
      {OP_VertexPointer, 5, "glVertexPointer \"%d %C %d %p\"", glopVertexPointer},
      {OP_ColorPointer, 5, "glColorPointer \"%d %C %d %p\"", glopColorPointer},
      {OP_NormalPointer, 4, "glNormalPointer \"%C %d %p\"", glopNormalPointer},
      {OP_TexCoordPointer, 5, "glTexCoordPointer \"%d %C %d %p\"", glopTexCoordPointer},
      {OP_PolygonOffset, 3, "glPolygonOffset \"%f %f\"", glopPolygonOffset},
  };
  // One row per code, so a code without a row, or a row for a removed code, fails here.
  ASSERT_EQ(std::size(rows), static_cast<size_t>(OP_COUNT));
  for (size_t k = 0; k < std::size(rows); k++) {
    const Row& r = rows[k];
    // Rows are in code order, so the code values must run densely from 0.
    EXPECT_EQ(r.op, static_cast<int>(k));
    // Sizes count the code cell too: e.g. glLoadMatrix takes 17 cells, 1 code + 16 floats.
    EXPECT_EQ(op_table_size[r.op], r.size) << r.pattern;
    EXPECT_STREQ(op_table_str[r.op], r.pattern);
    EXPECT_EQ(op_table_func[r.op], r.handler) << r.pattern;
  }
}

}  // namespace
