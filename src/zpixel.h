// The pixel and depth formats shared by the frame clear and the rasterizers.
#ifndef VEXA_ZPIXEL_H
#define VEXA_ZPIXEL_H

#include <zbuffer.h>

#include <cstdint>

// Depth in a ZBufferPoint's z has 14 fraction bits: the stored depth is z >> 14.
inline constexpr int ZB_Z_FRAC_BITS = 14;

// The 5-6-5 pixel of 16-bit colour components: the top 5, 6 and 5 bits of r, g, b.
// Computed on the unsigned bits, so components outside 0..65535 give the low 16 bits of
// the same formula with arithmetic shifts, without shifting a negative value.
constexpr PIXEL zb_rgb_to_pixel(int r, int g, int b) {
  return static_cast<PIXEL>((static_cast<uint32_t>(r) & 0xF800u) |
                            ((static_cast<uint32_t>(g) >> 5) & 0x07E0u) |
                            (static_cast<uint32_t>(b) >> 11));
}

// The depth stored for a candidate that passed the test. A z of 2^30 or more (a point at
// or beyond the near plane) gives a candidate above 65535; it is kept as the nearest
// depth instead of wrapping around to a far one.
constexpr uint16_t zb_depth_to_store(uint32_t zz) {
  return static_cast<uint16_t>(zz < 0xFFFFu ? zz : 0xFFFFu);
}

#endif
