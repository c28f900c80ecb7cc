// The vertex pipeline: primitive set-up, the per-vertex transform, and the assembly
// of every primitive type.
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "pipeline_fixture.h"

namespace {

using Tri = std::array<int, 3>;

// The w given to glVertex4f is kept in `coord` and takes no other part in the
// pipeline, so it serves as the vertex's name: vertex i is given w = i.
int tag(const GLVertex& v) { return static_cast<int>(v.coord.v[3]); }

// Vertex i of a primitive: on a circle, so that no three are collinear on screen.
void emit(int i, int count) {
  const double a = 2.0 * 3.141592653589793 * i / count;
  glVertex4f(static_cast<float>(0.9 * std::cos(a)), static_cast<float>(0.9 * std::sin(a)), 0, static_cast<float>(i));
}

std::vector<Tri> drawn_tags() {
  std::vector<Tri> out;
  for (const DrawnTriangle& t : g_drawn) out.push_back({tag(t.v[0]), tag(t.v[1]), tag(t.v[2])});
  return out;
}

class VertexTest : public PipelineTest {
 protected:
  void SetUp() override { open_frame(256, 256); }

  // Draws `count` vertices of `type` and returns the triangles in drawing order.
  std::vector<Tri> assemble(int type, int count) {
    glBegin(type);
    record_triangles(ctx());
    for (int i = 0; i < count; i++) emit(i, count);
    glEnd();
    return drawn_tags();
  }
};

// ------------------------------------------------------------------ set-up

TEST_F(VertexTest, ViewportScaleAndTranslation) {
  open_frame(320, 240);
  glBegin(GL_POINTS);
  glEnd();
  const GLViewport& v = ctx()->viewport;
  EXPECT_EQ(v.updated, 0);
  // (size - 0.5) / 2, negated for y since rows grow downward
  EXPECT_EQ(v.scale.v[0], 159.75f);
  EXPECT_EQ(v.scale.v[1], -119.75f);
  EXPECT_EQ(v.scale.v[2], -536870912.0f);
  EXPECT_EQ(v.trans.v[0], 159.75f);
  EXPECT_EQ(v.trans.v[1], 119.75f);
  EXPECT_EQ(v.trans.v[2], 536879104.0f);

  glViewport(10, 20, 100, 50);
  glBegin(GL_POINTS);
  glEnd();
  EXPECT_EQ(v.scale.v[0], 49.75f);
  EXPECT_EQ(v.trans.v[0], 59.75f);
  EXPECT_EQ(v.scale.v[1], -24.75f);
  EXPECT_EQ(v.trans.v[1], 44.75f);
}

TEST_F(VertexTest, BeginChoosesDrawersByModeAndFace) {
  glBegin(GL_TRIANGLES);
  glEnd();
  EXPECT_EQ(ctx()->draw_triangle_front, gl_draw_triangle_fill);
  EXPECT_EQ(ctx()->draw_triangle_back, gl_draw_triangle_fill);

  glPolygonMode(GL_FRONT, GL_LINE);
  glPolygonMode(GL_BACK, GL_POINT);
  glBegin(GL_TRIANGLES);
  glEnd();
  EXPECT_EQ(ctx()->draw_triangle_front, gl_draw_triangle_line);
  EXPECT_EQ(ctx()->draw_triangle_back, gl_draw_triangle_point);

  unsigned int buf[8];
  glSelectBuffer(8, buf);
  glRenderMode(GL_SELECT);
  glBegin(GL_TRIANGLES);
  glEnd();
  EXPECT_EQ(ctx()->draw_triangle_front, gl_draw_triangle_select);
  EXPECT_EQ(ctx()->draw_triangle_back, gl_draw_triangle_select);
  glRenderMode(GL_RENDER);
}

TEST_F(VertexTest, DerivedMatricesAndFlags) {
  glMatrixMode(GL_MODELVIEW);
  glScalef(2, 4, 8);
  glBegin(GL_POINTS);
  glEnd();
  GLContext* c = ctx();
  EXPECT_EQ(c->matrix_model_projection_updated, 0);
  EXPECT_EQ(c->matrix_model_projection_no_w_transform, 1);
  EXPECT_EQ(c->apply_texture_matrix, 0);
  // transpose of the inverse of diag(2, 4, 8, 1)
  EXPECT_EQ(c->matrix_model_view_inv.m[0][0], 0.5f);
  EXPECT_EQ(c->matrix_model_view_inv.m[1][1], 0.25f);
  EXPECT_EQ(c->matrix_model_view_inv.m[2][2], 0.125f);
  EXPECT_EQ(c->matrix_model_projection.m[1][1], 4.0f);

  glMatrixMode(GL_PROJECTION);
  glFrustum(-1, 1, -1, 1, 1, 10);
  glMatrixMode(GL_TEXTURE);
  glTranslatef(0.5f, 0, 0);
  glBegin(GL_POINTS);
  glEnd();
  EXPECT_EQ(c->matrix_model_projection_no_w_transform, 0);  // bottom row (0, 0, -8, 0)
  EXPECT_EQ(c->matrix_model_projection.m[3][2], -8.0f);
  EXPECT_EQ(c->apply_texture_matrix, 1);

  // a texture matrix changed alone takes effect at the next primitive
  glLoadIdentity();
  glBegin(GL_POINTS);
  glEnd();
  EXPECT_EQ(c->apply_texture_matrix, 0);
}

// ------------------------------------------------------------------ per vertex

TEST_F(VertexTest, ConstantClipWWithoutWTransform) {
  // projection with bottom row (0, 0, 0, 3): every vertex gets clip w = 3 exactly
  const float proj[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3};
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(proj);
  glMatrixMode(GL_MODELVIEW);
  glRotatef(30, 1, 1, 0);
  glBegin(GL_POINTS);
  EXPECT_EQ(ctx()->matrix_model_projection_no_w_transform, 1);
  glVertex3f(0.3f, -0.7f, 0.2f);
  EXPECT_EQ(ctx()->vertex[0].pc.v[3], 3.0f);
  glEnd();
}

TEST_F(VertexTest, UnlitTransformSumsRowsLeftToRight) {
  const float proj[16] = {0.5f, 0.25f, 0, 0.1f, -0.3f, 2, 0.7f, 0.2f, 0.1f, 0, 1.5f, -1, 0.05f, 0, 0, 2};
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(proj);
  glBegin(GL_POINTS);
  glVertex3f(0.6f, -0.2f, 0.3f);
  const GLVertex& v = ctx()->vertex[0];
  const M4& m = *ctx()->matrix_stack_ptr[1];
  for (int i = 0; i < 4; i++)
    EXPECT_EQ(v.pc.v[i], ((m.m[i][0] * 0.6f + m.m[i][1] * -0.2f) + m.m[i][2] * 0.3f) + m.m[i][3]) << i;
  glEnd();
}

TEST_F(VertexTest, GivenWTakesNoPart) {
  glBegin(GL_POINTS);
  glVertex3f(0.25f, -0.5f, 0.125f);
  const ZBufferPoint a = ctx()->vertex[0].zp;
  glVertex4f(0.25f, -0.5f, 0.125f, 2);
  const ZBufferPoint b = ctx()->vertex[0].zp;
  EXPECT_EQ(ctx()->vertex[0].coord.v[3], 2.0f);
  glEnd();
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

TEST_F(VertexTest, UnlitVertexTakesCurrentColour) {
  glColor4f(0.25f, 0.5f, 1, 0.75f);
  glBegin(GL_POINTS);
  glVertex3f(0, 0, 0);
  const GLVertex& v = ctx()->vertex[0];
  EXPECT_EQ(v.color.v[0], 0.25f);
  EXPECT_EQ(v.color.v[3], 0.75f);
  EXPECT_EQ(static_cast<unsigned>(v.zp.r), ctx()->longcurrent_color[0]);
  EXPECT_EQ(static_cast<unsigned>(v.zp.g), ctx()->longcurrent_color[1]);
  EXPECT_EQ(static_cast<unsigned>(v.zp.b), ctx()->longcurrent_color[2]);
  glEnd();
}

TEST_F(VertexTest, LitNormalsFollowModelViewAfterLightingToggle) {
  glScalef(2, 1, 1);
  glNormal3f(1, 0, 0);
  glBegin(GL_POINTS);  // unlit: derives both matrices anyway
  glVertex3f(0, 0, 0);
  glEnd();
  glEnable(GL_LIGHTING);
  glBegin(GL_POINTS);
  glVertex3f(0.25f, 0, 0);
  const GLVertex& v = ctx()->vertex[0];
  EXPECT_EQ(v.normal.v[0], 0.5f);  // inverse of the x scale; not normalised
  EXPECT_EQ(v.normal.v[1], 0.0f);
  EXPECT_EQ(v.ec.v[0], 0.5f);
  EXPECT_EQ(v.ec.v[3], 1.0f);
  EXPECT_EQ(v.pc.v[0], 0.5f);
  glEnd();

  glEnable(GL_NORMALIZE);
  glBegin(GL_POINTS);
  glVertex3f(0, 0, 0);
  EXPECT_EQ(ctx()->vertex[0].normal.v[0], 1.0f);
  glEnd();
}

TEST_F(VertexTest, DerivedStateIsRefreshedOnlyAtBegin) {
  glBegin(GL_POINTS);
  glVertex3f(0, 0, 0);
  const int x0 = ctx()->vertex[0].zp.x;
  glTranslatef(0.5f, 0, 0);  // inside the primitive: not seen by the unlit path yet
  glVertex3f(0, 0, 0);
  EXPECT_EQ(ctx()->vertex[0].zp.x, x0);
  glEnd();
  glBegin(GL_POINTS);
  glVertex3f(0, 0, 0);
  EXPECT_GT(ctx()->vertex[0].zp.x, x0);
  glEnd();
}

TEST_F(VertexTest, TextureCoordinateThroughTextureMatrix) {
  glEnable(GL_TEXTURE_2D);
  glTexCoord4f(0.25f, 0.5f, 0.75f, 1);
  glBegin(GL_POINTS);
  glVertex3f(0, 0, 0);
  EXPECT_EQ(ctx()->vertex[0].tex_coord.v[0], 0.25f);
  EXPECT_EQ(ctx()->vertex[0].tex_coord.v[2], 0.75f);
  glEnd();

  glMatrixMode(GL_TEXTURE);
  glScalef(2, 4, 1);
  glBegin(GL_POINTS);
  glVertex3f(0, 0, 0);
  EXPECT_EQ(ctx()->vertex[0].tex_coord.v[0], 0.5f);
  EXPECT_EQ(ctx()->vertex[0].tex_coord.v[1], 2.0f);
  EXPECT_EQ(ctx()->vertex[0].tex_coord.v[3], 1.0f);
  glEnd();
}

TEST_F(VertexTest, AttributeCommands) {
  glNormal3f(1, 2, 3);
  EXPECT_EQ(ctx()->current_normal.v[2], 3.0f);
  EXPECT_EQ(ctx()->current_normal.v[3], 0.0f);
  glTexCoord4f(1, 2, 3, 4);
  EXPECT_EQ(ctx()->current_tex_coord.v[3], 4.0f);
  glEdgeFlag(7);
  EXPECT_EQ(ctx()->current_edge_flag, 7);  // stored as given
  glColor4f(0.5f, 0.5f, 0.5f, 0.25f);
  EXPECT_EQ(ctx()->longcurrent_color[0], 32768u);
  EXPECT_EQ(ctx()->current_color.v[3], 0.25f);
}

TEST_F(VertexTest, ColourMaterialFeedsBothMaterials) {
  glEnable(GL_COLOR_MATERIAL);
  glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
  for (const GLMaterial& m : ctx()->materials) {
    EXPECT_EQ(m.diffuse.v[1], 0.2f);
    EXPECT_EQ(m.ambient.v[3], 0.4f);
  }
  glColorMaterial(GL_FRONT, GL_EMISSION);
  glColor3f(0.5f, 0, 0);
  EXPECT_EQ(ctx()->materials[0].emission.v[0], 0.5f);
  EXPECT_EQ(ctx()->materials[1].emission.v[0], 0.0f);
}

// ------------------------------------------------------------------ assembly

struct AssemblyCase {
  const char* name;
  int type;
  int count;
  std::vector<Tri> triangles;
};

TEST_F(VertexTest, AssemblyOrderOfEveryTriangleType) {
  const AssemblyCase cases[] = {
      {"triangles, last two dropped", GL_TRIANGLES, 5, {{0, 1, 2}}},
      {"triangles", GL_TRIANGLES, 6, {{0, 1, 2}, {3, 4, 5}}},
      {"strip", GL_TRIANGLE_STRIP, 6, {{0, 1, 2}, {2, 1, 3}, {3, 4, 2}, {5, 4, 3}}},
      {"fan", GL_TRIANGLE_FAN, 5, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
      {"quads", GL_QUADS, 9, {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}}},
      {"quad strip", GL_QUAD_STRIP, 6, {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}, {3, 5, 4}}},
      {"polygon", GL_POLYGON, 5, {{4, 0, 3}, {3, 0, 2}, {2, 0, 1}}},
      {"polygon of two", GL_POLYGON, 2, {}},
      {"strip of two", GL_TRIANGLE_STRIP, 2, {}},
  };
  for (const AssemblyCase& k : cases) EXPECT_EQ(assemble(k.type, k.count), k.triangles) << k.name;
}

TEST_F(VertexTest, StripKeepsOrientationAndEdgeFlags) {
  glBegin(GL_TRIANGLE_STRIP);
  record_triangles(ctx());
  for (int i = 0; i < 6; i++)  // a zig-zag band from left to right
    glVertex4f(static_cast<float>(i) * 0.3f - 0.8f, i % 2 ? 0.5f : -0.5f, 0, static_cast<float>(i));
  glEnd();
  ASSERT_EQ(g_drawn.size(), 4u);
  for (const DrawnTriangle& t : g_drawn) {
    EXPECT_EQ(t.front, g_drawn[0].front);
    for (const GLVertex& v : t.v) EXPECT_EQ(v.edge_flag, 1);
  }
}

// Strips and fans hand a vertex on from one slot to the next: it keeps its own edge flag
// (vertex i is given the flag i % 2 here) and its place in every later triangle.
TEST_F(VertexTest, HandedOnVerticesKeepTheirEdgeFlags) {
  for (int type : {GL_TRIANGLE_FAN, GL_QUAD_STRIP, GL_TRIANGLE_STRIP}) {
    g_drawn.clear();
    glBegin(type);
    record_triangles(ctx());
    for (int i = 0; i < 8; i++) {
      glEdgeFlag(i % 2);
      emit(i, 8);
    }
    glEnd();
    ASSERT_FALSE(g_drawn.empty()) << type;
    for (const DrawnTriangle& t : g_drawn)
      for (const GLVertex& v : t.v) EXPECT_EQ(v.edge_flag, tag(v) % 2) << type << " vertex " << tag(v);
  }
}

TEST_F(VertexTest, QuadHidesItsDiagonal) {
  glBegin(GL_QUADS);
  record_triangles(ctx());
  emit(0, 4);
  emit(1, 4);
  glEdgeFlag(GL_FALSE);
  emit(2, 4);
  glEdgeFlag(GL_TRUE);
  emit(3, 4);
  glEnd();
  ASSERT_EQ(g_drawn.size(), 2u);
  // (a0, a1, a2) with a2's flag 0, then (a0, a2, a3) with a0's 0 and a2's 1
  const int first[3] = {g_drawn[0].v[0].edge_flag, g_drawn[0].v[1].edge_flag, g_drawn[0].v[2].edge_flag};
  const int second[3] = {g_drawn[1].v[0].edge_flag, g_drawn[1].v[1].edge_flag, g_drawn[1].v[2].edge_flag};
  EXPECT_EQ(std::vector<int>(first, first + 3), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(std::vector<int>(second, second + 3), (std::vector<int>{0, 1, 1}));
}

TEST_F(VertexTest, LargePolygonGrowsTheBufferOnce) {
  EXPECT_EQ(ctx()->vertex_max, 16);
  const std::vector<Tri> tris = assemble(GL_POLYGON, 20);
  ASSERT_EQ(tris.size(), 18u);
  for (int i = 19, k = 0; i >= 2; i--, k++) EXPECT_EQ(tris[k], (Tri{i, 0, i - 1}));
  EXPECT_EQ(ctx()->vertex_max, 32);

  // the grown part starts zeroed
  static const GLVertex zero{};
  for (int i = 20; i < 32; i++) EXPECT_EQ(std::memcmp(&ctx()->vertex[i], &zero, sizeof zero), 0) << i;

  assemble(GL_TRIANGLES, 3);
  EXPECT_EQ(ctx()->vertex_max, 32);
}

TEST_F(VertexTest, StripCountNearIntMaxKeepsAlternating) {
  glBegin(GL_TRIANGLE_STRIP);
  record_triangles(ctx());
  for (int i = 0; i < 3; i++) emit(i, 8);
  ctx()->vertex_cnt = INT_MAX - 2;  // as if the strip had run that long (odd, like 3)
  for (int i = 3; i < 6; i++) emit(i, 8);
  glEnd();
  EXPECT_EQ(drawn_tags(), (std::vector<Tri>{{0, 1, 2}, {2, 1, 3}, {3, 4, 2}, {5, 4, 3}}));
}

// Lines and points are identified through selection: a hit record holds the complemented
// depths of a line's two ends, and every name command closes the record.
class LineAssemblyTest : public VertexTest {
 protected:
  using Range = std::array<unsigned, 2>;

  // Vertex i lies at depth z = i / 4 - 0.5, which maps to z * -2^29 + 2^29 + 2^13.
  static unsigned depth_of(int i) {
    const float z = static_cast<float>(i) / 4 - 0.5f;
    return ~static_cast<unsigned>(static_cast<int>(z * -536870912.0f + 536879104.0f));
  }
  static std::vector<Range> expected(std::initializer_list<std::array<int, 2>> lines) {
    std::vector<Range> out;
    for (auto l : lines) {
      const unsigned a = depth_of(l[0]), b = depth_of(l[1]);
      out.push_back({std::min(a, b), std::max(a, b)});
    }
    return out;
  }
  // The depth range of every record, in the order the lines or points were drawn.
  std::vector<Range> draw(int type, int count) {
    unsigned buf[64] = {};
    glSelectBuffer(64, buf);
    glRenderMode(GL_SELECT);
    glPushName(0);
    glBegin(type);
    for (int i = 0; i < count; i++) {
      glLoadName(i);
      glVertex3f(static_cast<float>(i % 2) * 0.5f, static_cast<float>(i / 2) * 0.5f - 0.5f,
                 static_cast<float>(i) / 4 - 0.5f);
    }
    glLoadName(count);  // the closing line of a loop gets a record of its own
    glEnd();
    const int hits = glRenderMode(GL_RENDER);
    std::vector<Range> out;
    for (int i = 0; i < hits; i++) out.push_back({buf[4 * i + 1], buf[4 * i + 2]});
    return out;
  }
};

TEST_F(LineAssemblyTest, PointsLinesStripsAndLoops) {
  EXPECT_EQ(draw(GL_POINTS, 3), expected({{0, 0}, {1, 1}, {2, 2}}));
  EXPECT_EQ(draw(GL_LINES, 5), expected({{0, 1}, {2, 3}}));
  EXPECT_EQ(draw(GL_LINE_STRIP, 3), expected({{0, 1}, {1, 2}}));
  EXPECT_EQ(draw(GL_LINE_LOOP, 3), expected({{0, 1}, {1, 2}, {2, 0}}));
  EXPECT_EQ(draw(GL_LINE_LOOP, 2), expected({{0, 1}}));
}

// ------------------------------------------------------------------ failures

using VertexDeathTest = VertexTest;

TEST_F(VertexDeathTest, BeginEndMisuse) {
  EXPECT_DEATH(
      {
        glBegin(GL_POINTS);
        glBegin(GL_POINTS);
      },
      "vertex\\.cpp:[0-9]+: .*c->in_begin == 0");
  EXPECT_DEATH(glVertex3f(0, 0, 0), "vertex\\.cpp:[0-9]+: .*c->in_begin != 0");
  EXPECT_DEATH(glEnd(), "vertex\\.cpp:[0-9]+: .*c->in_begin == 1");
}

TEST_F(VertexDeathTest, UnknownTypeFailsAtItsFirstVertex) {
  glBegin(12);
  glEnd();  // accepted silently
  glBegin(12);
  EXPECT_EXIT(glVertex3f(0, 0, 0), ::testing::ExitedWithCode(1),
              "Vexa: fatal error: glBegin: type c not handled\n");
  glEnd();
  glBegin(-1);
  EXPECT_EXIT(glVertex3f(0, 0, 0), ::testing::ExitedWithCode(1), "glBegin: type ffffffff not handled");
  glEnd();
}

TEST_F(VertexDeathTest, VertexBufferTooLargeEndsWithMessage) {
  // A polygon whose doubled buffer would not fit the allocator's int size: the new
  // size is computed wide and refused, never wrapped.
  glBegin(GL_POLYGON);
  ctx()->vertex_max = 1 << 28;
  ctx()->vertex_n = 1 << 28;
  EXPECT_EXIT(glVertex3f(0, 0, 0), ::testing::ExitedWithCode(1),
              "Vexa: fatal error: unable to allocate GLVertex array\\.\n");
  ctx()->vertex_max = 16;
  ctx()->vertex_n = 0;
  glEnd();
}

}  // namespace
