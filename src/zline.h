// Line drawing: one Bresenham template, expanded for flat or interpolated colour, with or
// without the depth test.
//
// Formats:
//   x, y      whole pixels inside the frame (so every difference is below 2^15)
//   z         int with 14 fraction bits; the candidate depth is z >> 14 (signed), larger nearer
//   r, g, b   16-bit components shifted left by 8: 8 extra fraction bits for interpolation
// Overflow budget: the depth and colour steps are divided once per line; the sums step in
// uint32 and wrap, the same bits as int arithmetic wherever that does not overflow.
#ifndef VEXA_ZLINE_H
#define VEXA_ZLINE_H

#include <zbuffer.h>

#include <cstdint>

#include "zpixel.h"

namespace vexa::line {

// Writes one pixel; with the depth test it passes when z >> 14 (signed) is at least the
// stored depth, equal depths included.
template <bool kDepth>
[[gnu::always_inline]] inline void put_pixel(PIXEL* pp, uint16_t* pz, int32_t z, PIXEL color) {
  if constexpr (kDepth) {
    const int32_t zz = z >> ZB_Z_FRAC_BITS;
    if (zz < *pz) return;
    *pz = zb_depth_to_store(static_cast<uint32_t>(zz));
  }
  *pp = color;
}

// Steps of a signed quantity over n steps: (end - start) / n, toward zero.
inline uint32_t step_of(uint32_t start, uint32_t end, int n) {
  return static_cast<uint32_t>(static_cast<int32_t>(end - start) / n);
}

// Draws from start to end (start.y <= end.y), both ends included: n + 1 pixels where n
// is the larger of |dx| and dy. kInterp steps the colour from the start's to the end's;
// otherwise every pixel gets `flat`.
template <bool kDepth, bool kInterp>
void draw_line(ZBuffer* zb, const ZBufferPoint& start, const ZBufferPoint& end, PIXEL flat) {
  const int pitch = zb->linesize / 2;  // in pixels; rows start on even byte offsets
  PIXEL* pp = reinterpret_cast<PIXEL*>(reinterpret_cast<unsigned char*>(zb->pbuf) +
                                       start.y * zb->linesize) + start.x;
  uint16_t* pz = zb->zbuf + start.y * zb->xsize + start.x;
  uint32_t z = static_cast<uint32_t>(start.z);
  uint32_t r = static_cast<uint32_t>(start.r) << 8;
  uint32_t g = static_cast<uint32_t>(start.g) << 8;
  uint32_t b = static_cast<uint32_t>(start.b) << 8;
  const auto color = [&] {
    if constexpr (kInterp)
      return static_cast<PIXEL>(((r >> 8) & 0xF800u) | ((g >> 13) & 0x07E0u) | (b >> 19));
    else
      return flat;
  };

  const int dx = end.x - start.x, dy = end.y - start.y;
  if (dx == 0 && dy == 0) {
    put_pixel<kDepth>(pp, pz, static_cast<int32_t>(z), color());
    return;
  }

  // Lines run downward; x goes right when dx > 0, else left. Ties of |dx| and dy are
  // x-major; a vertical line is y-major and never takes the diagonal step.
  const int adx = dx > 0 ? dx : -dx;
  const int sx = dx > 0 ? 1 : -1;
  const bool x_major = adx >= dy;
  const int n = x_major ? adx : dy;
  const int minor = x_major ? dy : adx;
  const int straight_p = x_major ? sx : pitch, straight_z = x_major ? sx : zb->xsize;
  const int diag_p = pitch + sx, diag_z = zb->xsize + sx;
  int a = 2 * minor - n;  // Bresenham decision: diagonal when above 0

  const uint32_t dz = kDepth ? step_of(z, static_cast<uint32_t>(end.z), n) : 0;
  uint32_t dr = 0, dg = 0, db = 0;
  if constexpr (kInterp) {
    dr = step_of(r, static_cast<uint32_t>(end.r) << 8, n);
    dg = step_of(g, static_cast<uint32_t>(end.g) << 8, n);
    db = step_of(b, static_cast<uint32_t>(end.b) << 8, n);
  }

  // Steps happen only between pixels, so no pointer leaves the line's own pixels.
  for (int i = n;; --i) {
    put_pixel<kDepth>(pp, pz, static_cast<int32_t>(z), color());
    if (i == 0) break;
    if constexpr (kDepth) z += dz;
    if constexpr (kInterp) {
      r += dr;
      g += dg;
      b += db;
    }
    if (a > 0) {
      pp += diag_p;
      if constexpr (kDepth) pz += diag_z;
      a += 2 * (minor - n);
    } else {
      pp += straight_p;
      if constexpr (kDepth) pz += straight_z;
      a += 2 * minor;
    }
  }
}

}  // namespace vexa::line

#endif
