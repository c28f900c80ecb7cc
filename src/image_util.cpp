// Image conversions and resizers used when a texture is loaded: 8-bit RGB to 5-6-5
// pixels or 32-bit words, and nearest-pixel or linear resizing of RGB images.
// All pixel indices are computed in 64 bits: a wide image's byte offsets pass INT_MAX.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "zgl.h"

namespace {

// Pixels of an image, or 0 when either size is not positive.
std::int64_t pixel_count(int xsize, int ysize) {
  if (xsize <= 0 || ysize <= 0) return 0;
  return std::int64_t{xsize} * ysize;
}

// Start of pixel (x, y) of an RGB image of xsize pixels per row.
const unsigned char* rgb_at(const unsigned char* image, int xsize, std::int64_t x, std::int64_t y) {
  return image + (y * xsize + x) * 3;
}

}  // namespace

void gl_convertRGB_to_5R6G5B(unsigned short* pixmap, unsigned char* rgb, int xsize, int ysize) {
  const std::int64_t n = pixel_count(xsize, ysize);
  for (std::int64_t i = 0; i < n; i++) {
    // Keep the top 5, 6 and 5 bits, no rounding.
    pixmap[i] = static_cast<unsigned short>(((rgb[0] >> 3) << 11) | ((rgb[1] >> 2) << 5) |
                                            (rgb[2] >> 3));
    rgb += 3;
  }
}

void gl_convertRGB_to_8A8R8G8B(unsigned int* pixmap, unsigned char* rgb, int xsize, int ysize) {
  const std::int64_t n = pixel_count(xsize, ysize);
  for (std::int64_t i = 0; i < n; i++) {
    pixmap[i] = (unsigned{rgb[0]} << 16) | (unsigned{rgb[1]} << 8) | rgb[2];
    rgb += 3;
  }
}

// Nearest pixel in 16.16 fixed point: destination pixel (x, y) takes source pixel
// (floor(x * x1inc / 65536), floor(y * y1inc / 65536)), starting at the top-left pixel
// with no half-pixel offset. The step is divided in single precision, which is exact
// when the destination size is a power of two (256 for textures); the quotient stays
// below 2^47, so its truncation fits 64 bits.
void gl_resizeImageNoInterpolate(unsigned char* dest, int xsize_dest, int ysize_dest,
                                 unsigned char* src, int xsize_src, int ysize_src) {
  if (pixel_count(xsize_dest, ysize_dest) == 0 || pixel_count(xsize_src, ysize_src) == 0) return;
  const auto x1inc = static_cast<std::int64_t>(static_cast<float>(xsize_src) * 65536.0f /
                                               static_cast<float>(xsize_dest));
  const auto y1inc = static_cast<std::int64_t>(static_cast<float>(ysize_src) * 65536.0f /
                                               static_cast<float>(ysize_dest));

  std::int64_t y1 = 0;
  for (int y = 0; y < ysize_dest; y++) {
    // The clamps only matter for huge destination sizes, where a rounded-up step could
    // reach past the last source pixel.
    const std::int64_t sy = std::min<std::int64_t>(y1 >> 16, ysize_src - 1);
    std::int64_t x1 = 0;
    for (int x = 0; x < xsize_dest; x++) {
      const std::int64_t sx = std::min<std::int64_t>(x1 >> 16, xsize_src - 1);
      const unsigned char* s = rgb_at(src, xsize_src, sx, sy);
      dest[0] = s[0];
      dest[1] = s[1];
      dest[2] = s[2];
      dest += 3;
      x1 += x1inc;
    }
    y1 += y1inc;
  }
}

namespace {

// Integer part and 16-bit fraction of a source position, in double precision.
struct SourcePos {
  int i;
  int f;
};
SourcePos split_position(float pos, int size) {
  const double d = pos;
  int i = gl_double_to_int_sat(d);
  const int f = gl_double_to_int_sat((d - std::floor(d)) * 65536.0);
  // Float accumulation can drift past the last pixel on very large images.
  i = std::clamp(i, 0, size - 1);
  return {i, f};
}

}  // namespace

// Linear interpolation over two triangles per source cell: each cell is split along its
// diagonal from B (right) to C (below), and each half is interpolated from its three
// corners. Not bilinear. Neighbours past the last column or row repeat that column or row.
void gl_resizeImage(unsigned char* dest, int xsize_dest, int ysize_dest, unsigned char* src,
                    int xsize_src, int ysize_src) {
  if (pixel_count(xsize_dest, ysize_dest) == 0 || pixel_count(xsize_src, ysize_src) == 0) return;
  // A destination size of 1 never takes a step; avoid dividing by zero for it.
  const float x1inc =
      xsize_dest > 1 ? static_cast<float>(xsize_src - 1) / static_cast<float>(xsize_dest - 1) : 0.0f;
  const float y1inc =
      ysize_dest > 1 ? static_cast<float>(ysize_src - 1) / static_cast<float>(ysize_dest - 1) : 0.0f;

  float y1 = 0.0f;
  for (int y = 0; y < ysize_dest; y++) {
    const SourcePos py = split_position(y1, ysize_src);
    const int yf = py.f;
    const std::int64_t yi = py.i;
    const std::int64_t yi1 = std::min<std::int64_t>(yi + 1, ysize_src - 1);
    float x1 = 0.0f;
    for (int x = 0; x < xsize_dest; x++) {
      const SourcePos px = split_position(x1, xsize_src);
      const int xf = px.f;
      const std::int64_t xi = px.i;
      const std::int64_t xi1 = std::min<std::int64_t>(xi + 1, xsize_src - 1);
      const unsigned char* a = rgb_at(src, xsize_src, xi, yi);
      const unsigned char* b = rgb_at(src, xsize_src, xi1, yi);
      const unsigned char* cc = rgb_at(src, xsize_src, xi, yi1);
      const unsigned char* d = rgb_at(src, xsize_src, xi1, yi1);
      for (int k = 0; k < 3; k++) {
        int v;
        if (xf + yf > 65536) {
          v = d[k] + (((cc[k] - d[k]) * (65536 - xf) + (b[k] - d[k]) * (65536 - yf)) >> 16);
        } else {
          v = a[k] + (((b[k] - a[k]) * xf + (cc[k] - a[k]) * yf) >> 16);
        }
        dest[k] = static_cast<unsigned char>(v & 0xff);
      }
      dest += 3;
      x1 += x1inc;
    }
    y1 += y1inc;
  }
}
