// Draws the gears scene's frames for an instruction count: one frame to warm up (the
// lighting's tables are made on first use), then the measured frames, each inside
// gears_measured_frame, which callgrind_frame.sh collects alone.
//   gears_frame_once WIDTH HEIGHT BITS [FRAMES]
//   BITS: 16 or 32, the display's depth; FRAMES: measured frames, default 1 (a count
//   that cannot collect by function, as qemu's, runs 0 and 1 and takes the difference)
#include <zbuffer.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gears_frame.h"

namespace {

void frame(ZBuffer* zb, void* screen, int linesize) {
  gears_draw_frame();
  ZB_copyFrameBuffer(zb, screen, linesize);
}

}  // namespace

// The frame that callgrind counts: a plain, never inlined symbol to collect by.
extern "C" __attribute__((noinline)) void gears_measured_frame(ZBuffer* zb, void* screen,
                                                               int linesize) {
  frame(zb, screen, linesize);
}

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fputs("usage: gears_frame_once WIDTH HEIGHT 16|32 [FRAMES]\n", stderr);
    return 2;
  }
  const int w = std::atoi(argv[1]);
  const int h = std::atoi(argv[2]);
  const int bits = std::atoi(argv[3]);
  const int frames = argc == 5 ? std::atoi(argv[4]) : 1;
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || (bits != 16 && bits != 32) || frames < 0 ||
      frames > 1000) {
    std::fputs("gears_frame_once: a size up to 4096 x 4096, a depth of 16 or 32 and up to 1000 "
               "frames\n", stderr);
    return 2;
  }
  ZBuffer* zb = gears_open_frame(w, h, bits == 16 ? ZB_PIXEL_565 : ZB_PIXEL_XRGB32);
  if (zb == nullptr) return 1;
  std::vector<unsigned int> screen(static_cast<size_t>(w) * static_cast<size_t>(h));
  frame(zb, screen.data(), 2 * w);  // warm-up, outside the collected function
  for (int i = 0; i < frames; i++) gears_measured_frame(zb, screen.data(), 2 * w);
  ZB_close(zb);
  return 0;
}
