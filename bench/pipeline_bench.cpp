// Cost of the vertex pipeline: per vertex on the unlit and lit paths (transform, clip
// code, colour, mapping, assembly, facing; no pixels), and a full 320 x 240 screen of small
// triangles drawn end to end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "zgl.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

struct Renderer {
  Renderer() {
    zb = ZB_open(kWidth, kHeight, ZB_PIXEL_565, 0, nullptr, nullptr, nullptr);
    glInit(zb);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  ~Renderer() {
    glClose();
    ZB_close(zb);
  }
  ZBuffer* zb;
};

// A perspective view of a turned object, as a scene would set it up.
void scene_matrices() {
  glMatrixMode(GL_PROJECTION);
  glFrustum(-1, 1, -0.75, 0.75, 1, 20);
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(0, 0, -4);
  glRotatef(30, 1, 1, 0);
}

// Vertices inside the view. Both faces are culled, so the cost is that of the vertices
// and of the triangle set-up (area, facing) only: no pixels.
std::vector<V3> flat_vertices() {
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT_AND_BACK);
  std::vector<V3> v(999);  // a multiple of 3
  for (size_t i = 0; i < v.size(); i++) {
    const float a = static_cast<float>(i) * 0.37f;
    v[i] = gl_V3_New(std::cos(a), 0.2f, std::sin(a));
  }
  return v;
}

void run_vertices(benchmark::State& state, bool lit) {
  Renderer r;
  scene_matrices();
  if (lit) {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glNormal3f(0, 1, 0);
  }
  const std::vector<V3> verts = flat_vertices();
  for (auto _ : state) {
    glBegin(GL_TRIANGLES);
    for (const V3& v : verts) glVertex3f(v.v[0], v.v[1], v.v[2]);
    glEnd();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(verts.size()));
}

void BM_VertexUnlit(benchmark::State& state) { run_vertices(state, false); }
void BM_VertexLit(benchmark::State& state) { run_vertices(state, true); }

// The same vertices straight into the handler: the pipeline without the command
// encoding and dispatch of the programming interface.
void BM_VertexUnlitHandlerOnly(benchmark::State& state) {
  Renderer r;
  scene_matrices();
  const std::vector<V3> verts = flat_vertices();
  GLContext* c = gl_get_context();
  GLParam begin[2] = {}, vertex[5] = {}, end[1] = {};
  begin[0].op = OP_Begin;
  begin[1].i = GL_TRIANGLES;
  vertex[0].op = OP_Vertex;
  vertex[4].f = 1;
  end[0].op = OP_End;
  for (auto _ : state) {
    glopBegin(c, begin);
    for (const V3& v : verts) {
      vertex[1].f = v.v[0];
      vertex[2].f = v.v[1];
      vertex[3].f = v.v[2];
      glopVertex(c, vertex);
    }
    glopEnd(c, end);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(verts.size()));
}

// The whole screen tiled with right triangles of `cell` pixels a side, two per cell,
// smooth-shaded and depth-tested, through the programming interface.
void BM_FullScreenSmallTriangles(benchmark::State& state) {
  const int cell = static_cast<int>(state.range(0));
  const bool lit = state.range(1) != 0;
  Renderer r;
  glEnable(GL_DEPTH_TEST);
  if (lit) {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glNormal3f(0, 0, 1);
  }
  // normalised coordinates of column and row boundaries
  auto nx = [](int x) { return static_cast<float>(x) * 2.0f / kWidth - 1.0f; };
  auto ny = [](int y) { return 1.0f - static_cast<float>(y) * 2.0f / kHeight; };
  const int cols = kWidth / cell, rows = kHeight / cell;
  for (auto _ : state) {
    glBegin(GL_TRIANGLES);
    for (int j = 0; j < rows; j++) {
      for (int i = 0; i < cols; i++) {
        const float x0 = nx(i * cell), x1 = nx((i + 1) * cell), y0 = ny(j * cell), y1 = ny((j + 1) * cell);
        glColor3f(1, 0, 0);
        glVertex3f(x0, y1, 0);
        glColor3f(0, 1, 0);
        glVertex3f(x1, y1, 0);
        glColor3f(0, 0, 1);
        glVertex3f(x0, y0, 0);
        glVertex3f(x0, y0, 0);
        glColor3f(0, 1, 0);
        glVertex3f(x1, y1, 0);
        glColor3f(1, 1, 1);
        glVertex3f(x1, y0, 0);
      }
    }
    glEnd();
  }
  state.SetItemsProcessed(state.iterations() * cols * rows * 2);  // triangles
  state.counters["triangles_per_frame"] = cols * rows * 2;
}

}  // namespace

BENCHMARK(BM_VertexUnlit);
BENCHMARK(BM_VertexLit);
BENCHMARK(BM_VertexUnlitHandlerOnly);
BENCHMARK(BM_FullScreenSmallTriangles)->ArgNames({"cell", "lit"})->Args({4, 0})->Args({8, 0})->Args({8, 1});
