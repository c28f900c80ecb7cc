// Cost of lighting one vertex (gl_shade_vertex) with a few lights: directional ones,
// a positional one with attenuation, optionally a spot and a local viewer. Every light
// has a specular term, so the specular table is looked up per light and vertex.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "zgl.h"

namespace {

void set_light(int i, int pname, float x, float y, float z, float w) {
  float v[4] = {x, y, z, w};
  glLightfv(GL_LIGHT0 + i, pname, v);
}

// A ring of vertices on a sphere in front of the eye, with their outward normals.
std::vector<GLVertex> sphere_vertices(int n) {
  std::vector<GLVertex> vs(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) {
    const float a = 0.37f * static_cast<float>(i);
    const float b = 0.11f * static_cast<float>(i);
    const V3 normal{{std::cos(a) * std::sin(b), std::sin(a) * std::sin(b), std::cos(b)}};
    GLVertex& v = vs[static_cast<size_t>(i)];
    v.normal = normal;
    v.ec = V4{{normal.v[0], normal.v[1], normal.v[2] - 5.0f, 1.0f}};
  }
  return vs;
}

// range(0): number of lights (1 to 4); range(1): 1 for a spot and a local viewer.
void BM_ShadeVertex(benchmark::State& state) {
  const int lights = static_cast<int>(state.range(0));
  const bool extras = state.range(1) != 0;

  ZBuffer* zb = ZB_open(64, 48, ZB_PIXEL_565, 0, nullptr, nullptr, nullptr);
  glInit(zb);
  GLContext* c = gl_get_context();
  float spec[4] = {0.8f, 0.8f, 0.8f, 1};
  glMaterialfv(GL_FRONT, GL_SPECULAR, spec);
  glMaterialf(GL_FRONT, GL_SHININESS, 20);
  glEnable(GL_LIGHTING);

  set_light(0, GL_POSITION, 1, 1, 2, 0);
  set_light(1, GL_POSITION, -1, 0.5f, 1, 0);
  set_light(2, GL_POSITION, 0, 3, 0, 1);
  glLightf(GL_LIGHT2, GL_LINEAR_ATTENUATION, 0.05f);
  set_light(3, GL_POSITION, 0, 0, 2, 1);
  if (extras) {
    set_light(3, GL_SPOT_DIRECTION, 0, 0, -1, 0);
    glLightf(GL_LIGHT3, GL_SPOT_CUTOFF, 60);
    glLightf(GL_LIGHT3, GL_SPOT_EXPONENT, 4);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  }
  for (int i = 0; i < lights; i++) glEnable(GL_LIGHT0 + i);

  std::vector<GLVertex> vs = sphere_vertices(1024);
  for (auto _ : state) {
    for (GLVertex& v : vs) gl_shade_vertex(c, &v);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vs.size()));

  glClose();
  ZB_close(zb);
}
BENCHMARK(BM_ShadeVertex)
    ->ArgNames({"lights", "spot_local"})
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({4, 0})
    ->Args({4, 1});

}  // namespace
