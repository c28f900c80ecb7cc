// Results reused from one vertex to the next (eye-space normal, lit colour, fixed-point
// colour) are bit for bit what computing them afresh gives, through every change of
// normal, matrix, switch, light, material and light model in between, and the specular
// tables age exactly as without the reuse.
#include <cstring>
#include <random>

#include "pipeline_fixture.h"

namespace {

bool same_bits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

class VertexReuse : public PipelineTest {
 protected:
  std::mt19937 rng{7};
  float u(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
  int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  void light(int i, int pname, float x, float y, float z, float w) {
    float v[4] = {x, y, z, w};
    glLightfv(GL_LIGHT0 + i, pname, v);
  }
  void material(int pname, float x, float y, float z, float w) {
    float v[4] = {x, y, z, w};
    glMaterialfv(GL_FRONT, pname, v);
  }

  // One random change of what a lit vertex is made from.
  void change_something() {
    switch (pick(9)) {
      case 0: material(GL_DIFFUSE, u(0, 1), u(0, 1), u(0, 1), 1); break;
      case 1: glMaterialf(GL_FRONT, GL_SHININESS, static_cast<float>(pick(4)) * 16 + 3); break;
      case 2: material(GL_SPECULAR, u(0, 1), u(0, 1), u(0, 1), 1); break;
      case 3: light(pick(3), GL_POSITION, u(-3, 3), u(-3, 3), u(-3, 3), pick(3) == 0 ? 1.0f : 0.0f); break;
      case 4: light(pick(3), GL_DIFFUSE, u(0, 1), u(0, 1), u(0, 1), 1); break;
      case 5: (pick(2) ? glEnable : glDisable)(GL_LIGHT0 + pick(3)); break;
      case 6: glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, pick(4) == 0); break;
      case 7: glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, pick(2)); break;
      default: (pick(2) ? glEnable : glDisable)(GL_NORMALIZE); break;
    }
  }

  // The eye-space normal as the pipeline defines it, made afresh.
  V3 eye_normal() {
    const M4& inv = ctx()->matrix_model_view_inv;
    const float* cn = ctx()->current_normal.v;
    V3 n;
    for (int i = 0; i < 3; i++) n.v[i] = (inv.m[i][0] * cn[0] + inv.m[i][1] * cn[1]) + inv.m[i][2] * cn[2];
    if (ctx()->normalize_enabled) gl_V3_Norm(&n);
    return n;
  }
};

TEST_F(VertexReuse, EqualsComputingEveryVertexAfresh) {
  GLContext* c = ctx();
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  material(GL_SPECULAR, 0.5f, 0.5f, 0.5f, 1);
  glMaterialf(GL_FRONT, GL_SHININESS, 20);
  const float normals[][3] = {{0, 0, 1}, {0, 0, -1}, {0.6f, 0.8f, 0}, {0.3f, -0.2f, 0.9f},
                              {0, 0, 0}, {-0.0f, 0, 2}, {0.1f, 0.1f, 0.1f}};
  int reused = 0;
  for (int primitive = 0; primitive < 300; primitive++) {
    if (pick(3) == 0) glRotatef(u(-90, 90), u(-1, 1), u(-1, 1), u(-1, 1));
    if (pick(5) == 0) glScalef(u(0.5f, 2), u(0.5f, 2), u(0.5f, 2));
    glBegin(GL_POINTS);
    for (int k = 0; k < 12; k++) {
      if (pick(4) == 0) {
        const float* n = normals[pick(7)];
        glNormal3f(n[0], n[1], n[2]);
      }
      if (pick(8) == 0) change_something();
      const unsigned before = c->specbuf_used_counter;
      const bool will_reuse = c->reuse.color_valid != 0;
      const unsigned colour_normal = c->reuse.color_normal;
      glVertex3f(u(-0.9f, 0.9f), u(-0.9f, 0.9f), u(-0.9f, 0.9f));
      const unsigned after = c->specbuf_used_counter;
      GLVertex v = c->vertex[0];

      const V3 n = eye_normal();
      ASSERT_TRUE(same_bits(&v.normal, &n, sizeof n)) << primitive << " " << k;
      GLVertex fresh = v;
      gl_shade_vertex(c, &fresh);
      ASSERT_TRUE(same_bits(&v.color, &fresh.color, sizeof(V4))) << primitive << " " << k;
      ASSERT_EQ(after - before, c->specbuf_used_counter - after) << "lookups, " << primitive << " " << k;
      if (v.clip_code == 0) {
        ASSERT_EQ(static_cast<unsigned>(v.zp.r), gl_color_fixed_rb(v.color.v[0]));
        ASSERT_EQ(static_cast<unsigned>(v.zp.g), gl_color_fixed_g(v.color.v[1]));
        ASSERT_EQ(static_cast<unsigned>(v.zp.b), gl_color_fixed_rb(v.color.v[2]));
      }
      reused += will_reuse && c->reuse.normal_serial == colour_normal;  // lit from the same normal
    }
    glEnd();
  }
  EXPECT_GT(reused, 900);  // the reuse itself was exercised: colours taken, not made
}

// A reused colour takes its specular-table lookups again: the table of the current
// shininess stays the most recently used, one stamp per lit vertex.
TEST_F(VertexReuse, SpecularTablesAgeAsWithoutReuse) {
  GLContext* c = ctx();
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  material(GL_SPECULAR, 1, 1, 1, 1);
  glMaterialf(GL_FRONT, GL_SHININESS, 10);
  glNormal3f(0, 0, 1);
  glBegin(GL_POINTS);
  for (int i = 0; i < 5; i++) glVertex3f(0, 0, 0);
  glEnd();
  EXPECT_EQ(c->specbuf_used_counter, 5u);
  ASSERT_EQ(c->specbuf_num_buffers, 1);
  EXPECT_EQ(c->specbuf_first->last_used, 4u);
}

}  // namespace
