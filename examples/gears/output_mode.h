// How an SDL gears front end copies its frame into the display surface: the output
// mode and line length follow the surface's bits per pixel.
#ifndef VEXA_EXAMPLES_OUTPUT_MODE_H
#define VEXA_EXAMPLES_OUTPUT_MODE_H

#include <zbuffer.h>

struct OutputMode {
  int mode;           // ZB_PIXEL_*, or 0 when the depth cannot be used
  int linesize;       // the surface's pixels per line times two, as the frame copy takes it
  const char* error;  // the line for standard error when the depth is refused, else NULL
};

// pitch: the surface's bytes per line. 8 bits per pixel would need a palette, which
// the frame does not have; any other depth is refused without a message.
constexpr OutputMode gears_output_mode(int bits_per_pixel, unsigned int pitch) {
  const int p = static_cast<int>(pitch);
  switch (bits_per_pixel) {
    case 16: return {ZB_PIXEL_565, p, nullptr};
    case 24: return {ZB_PIXEL_RGB24, 2 * p / 3, nullptr};
    case 32: return {ZB_PIXEL_XRGB32, p / 2, nullptr};
    case 8: return {0, 0, "ERROR: Palettes are currently not supported.\n"};
    default: return {0, 0, nullptr};
  }
}

#endif
