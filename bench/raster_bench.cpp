// Fill rate of each triangle filler and of both line drawers, in pixels per second, on a
// fixed seeded set of primitives of mixed sizes in a 320 x 240 frame. Every primitive lies
// at one depth, and equal depths pass, so every pixel takes the full test-and-write path.
#include <zbuffer.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kW = 320, kH = 240;
constexpr int kDepth = 1 << 28;

struct Scene {
  std::vector<ZBufferPoint> triangles;  // three points each
  std::vector<ZBufferPoint> lines;      // two points each
  std::vector<PIXEL> texture = std::vector<PIXEL>(256 * 256);
  long triangle_pixels = 0, line_pixels = 0;
};

ZBufferPoint random_point(std::mt19937& rng, int cx, int cy, int size) {
  std::uniform_int_distribution<int> d(-size, size);
  ZBufferPoint p{};
  p.x = std::clamp(cx + d(rng), 0, kW - 1);
  p.y = std::clamp(cy + d(rng), 0, kH - 1);
  p.z = kDepth;
  p.r = static_cast<int>(rng() & 0xFFFF);
  p.g = static_cast<int>(rng() & 0xFFFF);
  p.b = static_cast<int>(rng() & 0xFFFF);
  p.s = static_cast<int>(rng() & 0x3FFFFF);
  p.t = static_cast<int>(rng() & 0x3FFFFFFF);
  return p;
}

// Half the primitives small (up to 8 pixels across), a third medium (40), the rest large
// (160); the pixel counts come from drawing each one once into a cleared frame.
const Scene& scene() {
  static const Scene s = [] {
    Scene s;
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> cx(0, kW - 1), cy(0, kH - 1);
    const auto size = [](int i) { return i % 6 < 3 ? 4 : (i % 6 < 5 ? 20 : 80); };
    for (int i = 0; i < 300; ++i) {
      const int x = cx(rng), y = cy(rng);
      for (int k = 0; k < 3; ++k) s.triangles.push_back(random_point(rng, x, y, size(i)));
      for (int k = 0; k < 2; ++k) s.lines.push_back(random_point(rng, x, y, size(i)));
    }
    for (size_t i = 0; i < s.texture.size(); ++i) s.texture[i] = static_cast<PIXEL>(i * 2654435761u >> 16);

    ZBuffer* zb = ZB_open(kW, kH, ZB_PIXEL_565, 0, nullptr, nullptr, nullptr);
    for (size_t i = 0; i < s.triangles.size(); i += 3) {
      ZB_clear(zb, 1, 0, 0, 0, 0, 0);
      std::vector<ZBufferPoint> p(s.triangles.begin() + i, s.triangles.begin() + i + 3);
      ZB_fillTriangleFlat(zb, &p[0], &p[1], &p[2]);
      s.triangle_pixels += std::count_if(zb->zbuf, zb->zbuf + kW * kH, [](unsigned short d) { return d != 0; });
    }
    ZB_close(zb);
    for (size_t i = 0; i < s.lines.size(); i += 2) {
      const int dx = std::abs(s.lines[i + 1].x - s.lines[i].x), dy = std::abs(s.lines[i + 1].y - s.lines[i].y);
      s.line_pixels += std::max(dx, dy) + 1;
    }
    return s;
  }();
  return s;
}

template <void (*kFill)(ZBuffer*, ZBufferPoint*, ZBufferPoint*, ZBufferPoint*)>
void triangles(benchmark::State& state) {
  const Scene& s = scene();
  std::vector<ZBufferPoint> points = s.triangles;  // the perspective filler writes sz, tz
  std::vector<PIXEL> texture = s.texture;
  ZBuffer* zb = ZB_open(kW, kH, ZB_PIXEL_565, 0, nullptr, nullptr, nullptr);
  ZB_clear(zb, 1, 0, 1, 0, 0, 0);
  ZB_setTexture(zb, texture.data());
  for (auto _ : state) {
    for (size_t i = 0; i < points.size(); i += 3) kFill(zb, &points[i], &points[i + 1], &points[i + 2]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * s.triangle_pixels);
  state.counters["triangles"] = static_cast<double>(points.size() / 3);
  ZB_close(zb);
}
BENCHMARK(triangles<ZB_fillTriangleFlat>)->Name("fill/flat");
BENCHMARK(triangles<ZB_fillTriangleSmooth>)->Name("fill/smooth");
BENCHMARK(triangles<ZB_fillTriangleMapping>)->Name("fill/mapping");
BENCHMARK(triangles<ZB_fillTriangleMappingPerspective>)->Name("fill/perspective");

template <void (*kDraw)(ZBuffer*, ZBufferPoint*, ZBufferPoint*)>
void lines(benchmark::State& state) {
  const Scene& s = scene();
  std::vector<ZBufferPoint> points = s.lines;
  ZBuffer* zb = ZB_open(kW, kH, ZB_PIXEL_565, 0, nullptr, nullptr, nullptr);
  ZB_clear(zb, 1, 0, 1, 0, 0, 0);
  for (auto _ : state) {
    for (size_t i = 0; i < points.size(); i += 2) kDraw(zb, &points[i], &points[i + 1]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * s.line_pixels);
  ZB_close(zb);
}
BENCHMARK(lines<ZB_line_z>)->Name("line/depth");
BENCHMARK(lines<ZB_line>)->Name("line/no_depth");

}  // namespace
