// Client vertex arrays: the cells each entry point encodes, the checks made before
// anything is submitted, element addressing (stride in floats), the fetch order, and
// display lists that read the arrays current when they are called.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gl_fixture.h"

namespace {

using ArraysTest = GLTest;
using ArraysDeathTest = GLTest;

// 0, 1, 2, ... so that a fetched value names its own index.
std::vector<float> counting(int n, float base = 0) {
  // Each value is base plus its own index, so a fetched float tells which offset the element was
  // read from, e.g. with base 100 the value 105 means float 5.
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) v[static_cast<size_t>(i)] = base + static_cast<float>(i);
  return v;
}

// Compares all four components exactly, not within a tolerance. The label names the check that
// failed.
void expect_v4(const V4& got, float x, float y, float z, float w, const char* what) {
  EXPECT_EQ(got.v[0], x) << what;
  EXPECT_EQ(got.v[1], y) << what;
  EXPECT_EQ(got.v[2], z) << what;
  EXPECT_EQ(got.v[3], w) << what;
}

// One command as cells, built the way every encoder builds them: zeroed first.
struct Cmd {
  std::vector<GLParam> cells;
  // The cells are sized from op_table_size for the opcode. They are zeroed before any field is set
  // because the test compares whole cells with memcmp, so any unset part of a cell must match the
  // encoder's own zeroing.
  explicit Cmd(int op) : cells(static_cast<size_t>(op_table_size[op])) {
    std::memset(cells.data(), 0, cells.size() * sizeof(GLParam));
    cells[0].op = op;
  }
  // The setters return the command itself, so the cells of one command can be chained in a single
  // expression.
  Cmd& i(int k, int v) { return cells[static_cast<size_t>(k)].i = v, *this; }
  Cmd& p(int k, const void* v) { return cells[static_cast<size_t>(k)].p = const_cast<void*>(v), *this; }
};

// ---------------------------------------------------------------- encoding

TEST_F(ArraysTest, EntryPointsEncodeTheirCommandsAndCompilingExecutesNothing) {
  std::vector<float> data = counting(16);
  const float* v = data.data();
  glNewList(1, GL_COMPILE);
  glVertexPointer(3, GL_FLOAT, 1, v);
  glColorPointer(4, GL_FLOAT, 2, v + 1);
  glNormalPointer(GL_FLOAT, 5, v + 2);
  glTexCoordPointer(2, GL_FLOAT, 0, v + 3);
  glEnableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glArrayElement(1);
  glEndList();

  // Disabling is recorded as the complement of the array's bit (~COLOR_ARRAY), and enabling as the
  // bit itself. The list ends with an OP_EndList command.
  const Cmd expected[] = {
      Cmd(OP_VertexPointer).i(1, 3).i(2, GL_FLOAT).i(3, 1).p(4, v),
      Cmd(OP_ColorPointer).i(1, 4).i(2, GL_FLOAT).i(3, 2).p(4, v + 1),
      Cmd(OP_NormalPointer).i(1, GL_FLOAT).i(2, 5).p(3, v + 2),
      Cmd(OP_TexCoordPointer).i(1, 2).i(2, GL_FLOAT).i(3, 0).p(4, v + 3),
      Cmd(OP_EnableClientState).i(1, NORMAL_ARRAY),
      Cmd(OP_DisableClientState).i(1, ~COLOR_ARRAY),
      Cmd(OP_ArrayElement).i(1, 1),
      Cmd(OP_EndList),
  };
  // The commands sit back to back in the list's cells, so each expected command is compared at the
  // running offset `at`, which advances by that command's cell count.
  const GLParam* ops = list_cells(1);
  size_t at = 0;
  for (const Cmd& cmd : expected) {
    ASSERT_EQ(std::memcmp(ops + at, cmd.cells.data(), cmd.cells.size() * sizeof(GLParam)), 0)
        << "command " << cmd.cells[0].op << " at cell " << at;
    at += cmd.cells.size();
  }

  EXPECT_EQ(c->vertex_array, nullptr);
  EXPECT_EQ(c->normal_array, nullptr);
  EXPECT_EQ(c->client_states, 0);

  glCallList(1);  // the handlers take the values as recorded
  EXPECT_EQ(c->vertex_array, v);
  EXPECT_EQ(c->vertex_array_size, 3);
  EXPECT_EQ(c->vertex_array_stride, 1);
  EXPECT_EQ(c->color_array, v + 1);
  EXPECT_EQ(c->color_array_size, 4);
  EXPECT_EQ(c->color_array_stride, 2);
  EXPECT_EQ(c->normal_array, v + 2);
  EXPECT_EQ(c->normal_array_stride, 5);
  EXPECT_EQ(c->texcoord_array, v + 3);
  EXPECT_EQ(c->texcoord_array_size, 2);
  EXPECT_EQ(c->texcoord_array_stride, 0);
  EXPECT_EQ(c->client_states, NORMAL_ARRAY);
  // Normals have no size field, so with stride 5 element 1 starts 3 + 5 = 8 floats past v + 2, at
  // float 10: (10, 11, 12). The fourth component is not written.
  expect_v4(c->current_normal, 10, 11, 12, 0, "normal element 1 from float 2 + 8");
}

TEST_F(ArraysTest, ClientStatesSetAndClearOneBitEach) {
  struct Step {
    bool enable;
    GLenum array;
    int states_after;
  };
  // The expected states show one bit per array: vertex 1, colour 2, normal 4, texture coordinates
  // 8. Enabling an array twice or disabling it twice leaves the bits unchanged.
  const Step steps[] = {
      {true, GL_VERTEX_ARRAY, 1},         {true, GL_VERTEX_ARRAY, 1},
      {true, GL_COLOR_ARRAY, 3},          {true, GL_NORMAL_ARRAY, 7},
      {true, GL_TEXTURE_COORD_ARRAY, 15}, {false, GL_NORMAL_ARRAY, 11},
      {false, GL_NORMAL_ARRAY, 11},       {false, GL_VERTEX_ARRAY, 10},
  };
  for (const Step& s : steps) {
    if (s.enable) {
      glEnableClientState(s.array);
    } else {
      glDisableClientState(s.array);
    }
    EXPECT_EQ(c->client_states, s.states_after) << std::hex << s.array;
  }
}

TEST_F(ArraysDeathTest, EntryPointsCheckTheirArgumentsBeforeSubmitting) {
  float v[4] = {};
  // Arrays that are not supported reach an assert(0) in arrays.cpp, so the pattern matches the
  // file name and the failed `0'.
  EXPECT_DEATH(glEnableClientState(GL_INDEX_ARRAY), "arrays\\.cpp:[0-9]+: .*`0'");
  EXPECT_DEATH(glDisableClientState(GL_EDGE_FLAG_ARRAY), "arrays\\.cpp:[0-9]+: .*`0'");

  // Each pattern is the text of the failed assertion, so every check is tied to its own condition:
  // GL_FLOAT only, vertex and texture-coordinate size 2 to 4, colour size 3 or 4, and a stride
  // that is not negative.
  EXPECT_DEATH(glVertexPointer(3, GL_DOUBLE, 0, v), "`type == GL_FLOAT'");
  EXPECT_DEATH(glColorPointer(3, GL_INT, 0, v), "`type == GL_FLOAT'");
  EXPECT_DEATH(glNormalPointer(GL_SHORT, 0, v), "`type == GL_FLOAT'");
  EXPECT_DEATH(glTexCoordPointer(2, GL_DOUBLE, 0, v), "`type == GL_FLOAT'");

  EXPECT_DEATH(glVertexPointer(1, GL_FLOAT, 0, v), "`size >= 2 && size <= 4'");
  EXPECT_DEATH(glVertexPointer(5, GL_FLOAT, 0, v), "`size >= 2 && size <= 4'");
  EXPECT_DEATH(glColorPointer(2, GL_FLOAT, 0, v), "`size == 3 \\|\\| size == 4'");
  EXPECT_DEATH(glColorPointer(5, GL_FLOAT, 0, v), "`size == 3 \\|\\| size == 4'");
  EXPECT_DEATH(glTexCoordPointer(1, GL_FLOAT, 0, v), "`size >= 2 && size <= 4'");
  EXPECT_DEATH(glTexCoordPointer(5, GL_FLOAT, 0, v), "`size >= 2 && size <= 4'");

  EXPECT_DEATH(glVertexPointer(3, GL_FLOAT, -1, v), "`stride >= 0'");
  EXPECT_DEATH(glColorPointer(3, GL_FLOAT, -1, v), "`stride >= 0'");
  EXPECT_DEATH(glNormalPointer(GL_FLOAT, -1, v), "`stride >= 0'");
  EXPECT_DEATH(glTexCoordPointer(2, GL_FLOAT, -1, v), "`stride >= 0'");
}

// With glDebug on, only glArrayElement itself is printed, not the colour and vertex
// commands it hands straight to their handlers.
TEST_F(ArraysTest, AFetchPrintsOnlyTheArrayElementCommand) {
  std::vector<float> data = counting(16);
  glColorPointer(4, GL_FLOAT, 0, data.data());
  glVertexPointer(4, GL_FLOAT, 0, data.data());
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  glBegin(GL_POLYGON);
  glDebug(1);
  // Only output written between the capture and GetCapturedStderr is compared, so glBegin and the
  // pointer setup are not printed in it.
  testing::internal::CaptureStderr();
  glArrayElement(3);
  const std::string printed = testing::internal::GetCapturedStderr();
  glDebug(0);
  glEnd();
  EXPECT_EQ(printed, "glArrayElement \"3\"\n");
}

// ---------------------------------------------------------------- fetching

// Element i starts at float i * (size + stride).
TEST_F(ArraysTest, VertexElementsAreAddressedBySizePlusStrideInFloats) {
  struct Case {
    int size, stride, index;
    float x, y, z, w;
  };
  // Start of the element is index * (size + stride). For example {2, 3, 4} starts at 4 * 5 = 20,
  // giving (20, 21). Components the array lacks take z = 0 and w = 1.
  const Case cases[] = {
      {2, 0, 3, 6, 7, 0, 1},     // (v[6], v[7], 0, 1)
      {3, 1, 2, 8, 9, 10, 1},    // one float of padding after each vertex
      {4, 0, 1, 4, 5, 6, 7},
      {2, 3, 4, 20, 21, 0, 1},
      {3, 0, 0, 0, 1, 2, 1},
  };
  std::vector<float> data = counting(32);
  glEnableClientState(GL_VERTEX_ARRAY);
  for (const Case& k : cases) {
    glVertexPointer(k.size, GL_FLOAT, k.stride, data.data());
    glBegin(GL_POLYGON);
    glArrayElement(k.index);
    // Inside glBegin each glArrayElement with the vertex array enabled adds exactly one vertex.
    EXPECT_EQ(c->vertex_cnt, 1);
    glEnd();
    // The vertex stays readable in c->vertex after glEnd, which is why the check can follow it.
    expect_v4(c->vertex[0].coord, k.x, k.y, k.z, k.w, "vertex");
  }
}

TEST_F(ArraysTest, ColoursFromAnArrayMatchGlColor4fBitForBit) {
  const float colours[][4] = {
      {0, 0, 0, 1}, {1, 1, 1, 1}, {0.5f, 0.25f, 0.75f, 0.5f}, {1.5f, -0.25f, 2.0f, -1.0f},
  };
  glEnableClientState(GL_COLOR_ARRAY);
  for (int size : {3, 4}) {
    for (const auto& col : colours) {
      const float alpha = size == 4 ? col[3] : 1.0f;
      glColor4f(col[0], col[1], col[2], alpha);
      const V4 want = c->current_color;
      // Both the float colour and its three fixed-point cells are recorded from glColor4f, so the
      // array path must give the same conversion, including for components outside [0, 1].
      unsigned int want_fixed[3];
      std::memcpy(want_fixed, c->longcurrent_color, sizeof want_fixed);
      // A different colour is set first, so a fetch that did nothing cannot pass by leaving the
      // wanted values in place.
      glColor4f(0.1f, 0.2f, 0.3f, 0.4f);

      // With stride 1, element 2 starts at 2 * (size + 1), which is float 8 for size 3 and float
      // 10 for size 4. The surrounding 9s would show up if the offset were wrong.
      std::vector<float> data(20, 9.0f);  // element 2 with stride 1
      std::copy(col, col + size, data.begin() + 2 * (size + 1));
      glColorPointer(size, GL_FLOAT, 1, data.data());
      glArrayElement(2);  // a colour alone is fine outside glBegin/glEnd
      expect_v4(c->current_color, want.v[0], want.v[1], want.v[2], want.v[3], "colour");
      // A three-component colour array gives alpha 1.
      EXPECT_EQ(c->current_color.v[3], alpha);
      EXPECT_EQ(std::memcmp(c->longcurrent_color, want_fixed, sizeof want_fixed), 0)
          << col[0] << " " << col[1] << " " << col[2] << ": " << c->longcurrent_color[0] << " "
          << c->longcurrent_color[1] << " " << c->longcurrent_color[2];
    }
  }
}

TEST_F(ArraysTest, NormalsAndTexCoordsFillTheCurrentAttributes) {
  std::vector<float> data = counting(32, 100);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);

  // A normal element (0, 0, 1) leaves the fourth component as it is.
  const float up[] = {9, 0, 0, 1};
  // The pointer skips the 9, so element 0 is (0, 0, 1). The fourth component is set to 7
  // beforehand to show that a fetch leaves it alone.
  glNormalPointer(GL_FLOAT, 0, up + 1);
  c->current_normal.v[3] = 7;
  glTexCoordPointer(2, GL_FLOAT, 0, data.data());
  glArrayElement(0);
  expect_v4(c->current_normal, 0, 0, 1, 7, "normal element 0");

  glNormalPointer(GL_FLOAT, 2, data.data());
  glArrayElement(1);
  // With stride 2, normal element 1 starts at 1 * (3 + 2) = 5, giving 105 to 107.
  // Texture-coordinate element 1 with size 2 starts at float 2, giving 102 and 103, then 0 and 1.
  expect_v4(c->current_normal, 105, 106, 107, 7, "normal element 1, stride 2");
  expect_v4(c->current_tex_coord, 102, 103, 0, 1, "texcoord size 2");

  glTexCoordPointer(3, GL_FLOAT, 1, data.data());
  glArrayElement(1);
  expect_v4(c->current_tex_coord, 104, 105, 106, 1, "texcoord size 3");
  glTexCoordPointer(4, GL_FLOAT, 0, data.data());
  glArrayElement(2);
  expect_v4(c->current_tex_coord, 108, 109, 110, 111, "texcoord size 4");
}

// Each vertex is processed with the colour and texture coordinate of its own element.
TEST_F(ArraysTest, EachVertexCarriesTheAttributesOfItsOwnElement) {
  const float colours[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const float tex[] = {0.5f, 0.25f, 0.75f, 1.0f, 0.125f, 0.5f};
  const float pos[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
  glColorPointer(3, GL_FLOAT, 0, colours);
  glTexCoordPointer(2, GL_FLOAT, 0, tex);
  glVertexPointer(2, GL_FLOAT, 0, pos);
  for (GLenum a : {GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_VERTEX_ARRAY}) glEnableClientState(a);
  // Without GL_TEXTURE_2D the vertices' tex_coord would not be taken from the current texture
  // coordinate, and the texcoord checks would fail.
  glEnable(GL_TEXTURE_2D);  // texture coordinates are only taken while texturing

  glBegin(GL_POLYGON);
  for (int i = 0; i < 3; i++) glArrayElement(i);
  EXPECT_EQ(c->vertex_cnt, 3);
  // Vertex i must hold element i of every array, not the last colour or coordinate fetched before
  // it.
  for (int i = 0; i < 3; i++) {
    const GLVertex& v = c->vertex[i];
    expect_v4(v.coord, pos[2 * i], pos[2 * i + 1], 0, 1, "coord");
    expect_v4(v.color, colours[3 * i], colours[3 * i + 1], colours[3 * i + 2], 1, "colour");
    expect_v4(v.tex_coord, tex[2 * i], tex[2 * i + 1], 0, 1, "texcoord");
  }
  glEnd();
}

TEST_F(ArraysTest, EnabledArraysWithoutAPointerAndDisabledArraysAreSkipped) {
  const V4 colour = c->current_color, normal = c->current_normal, tex = c->current_tex_coord;
  for (GLenum a : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY}) {
    glEnableClientState(a);
  }
  glBegin(GL_POLYGON);
  // Enabled arrays with no pointer are skipped, so not even a vertex is added.
  glArrayElement(5);  // no pointer given for any of them
  EXPECT_EQ(c->vertex_cnt, 0);
  glEnd();

  std::vector<float> data = counting(16, 0.5f);
  for (GLenum a : {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY}) {
    glDisableClientState(a);
  }
  glVertexPointer(2, GL_FLOAT, 0, data.data());
  glColorPointer(3, GL_FLOAT, 0, data.data());
  glNormalPointer(GL_FLOAT, 0, data.data());
  glTexCoordPointer(2, GL_FLOAT, 0, data.data());
  glBegin(GL_POLYGON);
  glArrayElement(1);  // nothing enabled: nothing fetched
  EXPECT_EQ(c->vertex_cnt, 0);
  glEnd();

  // Neither pass may change the current attributes, which were recorded before either pass.
  expect_v4(c->current_color, colour.v[0], colour.v[1], colour.v[2], colour.v[3], "colour");
  expect_v4(c->current_normal, normal.v[0], normal.v[1], normal.v[2], normal.v[3], "normal");
  expect_v4(c->current_tex_coord, tex.v[0], tex.v[1], tex.v[2], tex.v[3], "texcoord");
}

TEST_F(ArraysTest, WithColourMaterialAFetchedColourChangesTheMaterial) {
  const float colour[] = {0.25f, 0.5f, 0.75f, 0.5f};
  glEnable(GL_COLOR_MATERIAL);  // front and back, ambient and diffuse by default
  glColorPointer(4, GL_FLOAT, 0, colour);
  glEnableClientState(GL_COLOR_ARRAY);
  glArrayElement(0);
  // Every material, front and back alike, takes the fetched colour as both diffuse and ambient.
  for (const GLMaterial& m : c->materials) {
    expect_v4(m.diffuse, 0.25f, 0.5f, 0.75f, 0.5f, "diffuse");
    expect_v4(m.ambient, 0.25f, 0.5f, 0.75f, 0.5f, "ambient");
  }
}

// ---------------------------------------------------------------- display lists

// A list holds the element index, not the data: it fetches from the arrays in force,
// through the pointers and sizes of the moment, each time it is called.
TEST_F(ArraysTest, AListFetchesFromTheArraysCurrentWhenItIsCalled) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  const V4 colour_before = c->current_color;
  glNewList(4, GL_COMPILE);
  glBegin(GL_POLYGON);
  glArrayElement(0);
  glArrayElement(1);
  glEnd();
  glEndList();
  EXPECT_EQ(c->in_begin, 0);
  EXPECT_EQ(std::memcmp(&c->current_color, &colour_before, sizeof(V4)), 0);  // nothing fetched

  std::vector<float> a = counting(8, 10), b = counting(8, 20);
  const float grey[] = {0.5f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f};
  glVertexPointer(2, GL_FLOAT, 0, a.data());
  glColorPointer(3, GL_FLOAT, 0, grey);
  glCallList(4);
  EXPECT_EQ(c->vertex_cnt, 2);
  expect_v4(c->vertex[0].coord, 10, 11, 0, 1, "first call, vertex 0");
  expect_v4(c->vertex[1].coord, 12, 13, 0, 1, "first call, vertex 1");
  // The current colour is that of the last element fetched, element 1: (0.25, 0.25, 0.25). The
  // array has size 3, so alpha is 1.
  expect_v4(c->current_color, 0.25f, 0.25f, 0.25f, 1, "first call, colour");

  glVertexPointer(3, GL_FLOAT, 1, b.data());
  a[0] = -1;  // the old array no longer matters
  glDisableClientState(GL_COLOR_ARRAY);
  glColor3f(0, 1, 0);
  glCallList(4);
  // The new pointer is read on this call: size 3 with stride 1 puts element 1 at float 4 of b,
  // giving (24, 25, 26).
  expect_v4(c->vertex[0].coord, 20, 21, 22, 1, "second call, vertex 0");
  expect_v4(c->vertex[1].coord, 24, 25, 26, 1, "second call, vertex 1");
  // The colour array is disabled, so the colour set by glColor3f survives the call.
  expect_v4(c->current_color, 0, 1, 0, 1, "second call, colour array off");
}

}  // namespace
