// Whole-frame work done once per displayed frame: the clear and the copy out in each mode.
#include <zbuffer.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Each iteration clears the depth buffer to 0 and the colour buffer to one fixed colour. The
// raster benchmark counts nonzero depths after a clear of this form.
void frame_clear(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  ZBuffer* zb = ZB_open(w, h, ZB_PIXEL_565, 0, nullptr, nullptr, nullptr);
  for (auto _ : state) {
    ZB_clear(zb, 1, 0, 1, 0x1234, 0x5678, 0x9ABC);
    // Keeps the buffer writes from being optimised away between iterations.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * w * h);  // pixels (each with its depth)
  // Four bytes per pixel: two of 565 colour and two of depth. At 640 x 480 that is 1,228,800 bytes
  // per clear.
  state.SetBytesProcessed(state.iterations() * w * h * 4);
  ZB_close(zb);
}
BENCHMARK(frame_clear)->ArgNames({"w", "h"})->Args({320, 240})->Args({640, 480});

void frame_copy(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const int mode = static_cast<int>(state.range(2));
  // Any mode that is neither 565 nor XRGB32, which here is RGB24, takes 3 bytes per pixel.
  const int bytes_per_pixel = mode == ZB_PIXEL_565 ? 2 : mode == ZB_PIXEL_XRGB32 ? 4 : 3;
  ZBuffer* zb = ZB_open(w, h, mode, 0, nullptr, nullptr, nullptr);
  // Cleared once, before the loop, so every iteration converts the same frame.
  ZB_clear(zb, 1, 0, 1, 0x1234, 0x5678, 0x9ABC);
  std::vector<unsigned char> screen(static_cast<size_t>(w) * h * bytes_per_pixel);
  for (auto _ : state) {
    ZB_copyFrameBuffer(zb, screen.data(), 2 * w);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * w * h);  // pixels
  // Counts only the bytes written to the screen copy, not the depth buffer. For example, 320 x 240
  // in XRGB32 is 307,200 bytes.
  state.SetBytesProcessed(state.iterations() * w * h * bytes_per_pixel);  // written
  ZB_close(zb);
}
BENCHMARK(frame_copy)
    ->ArgNames({"w", "h", "mode"})
    ->ArgsProduct({{320}, {240}, {ZB_PIXEL_565, ZB_PIXEL_XRGB32, ZB_PIXEL_RGB24}})
    ->ArgsProduct({{640}, {480}, {ZB_PIXEL_565, ZB_PIXEL_XRGB32, ZB_PIXEL_RGB24}});

}  // namespace
