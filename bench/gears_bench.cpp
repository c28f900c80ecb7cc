// The gears program's frame without a display: clear, draw the scene, copy the frame
// out, at the console's 320 x 240 and the window's 640 x 480, in the output modes the
// front ends use (16 bits on the console, 32 bits in a window). "fps" is frames per
// second of this work alone.
#include <GL/gl.h>
#include <zbuffer.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "gears.h"
#include "gears_frame.h"

namespace {

void gears_frame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  const int mode = static_cast<int>(state.range(2));
  view_rotx = 20.0f;
  view_roty = 30.0f;
  angle = 0.0f;
  ZBuffer* zb = gears_open_frame(w, h, mode);
  if (zb == nullptr) {
    state.SkipWithError("cannot open the frame");
    return;
  }
  std::vector<unsigned int> screen(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (auto _ : state) {
    gears_draw_frame();
    ZB_copyFrameBuffer(zb, screen.data(), 2 * w);
    benchmark::ClobberMemory();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
  glClose();
  ZB_close(zb);
}
BENCHMARK(gears_frame)
    ->ArgNames({"w", "h", "mode"})
    ->Args({320, 240, ZB_PIXEL_565})
    ->Args({320, 240, ZB_PIXEL_XRGB32})
    ->Args({640, 480, ZB_PIXEL_XRGB32})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
