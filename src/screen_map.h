// The mapping of a vertex from clip space to the screen-space point that the rasterizer
// consumes, shared by the vertex pipeline (inline there: it runs for every vertex) and
// the clippers.
//
// Fixed-point formats written into ZBufferPoint (the rasterizer's contract):
//   x, y   whole pixels, always inside the frame (a frame without pixels gets no point);
//   z      14 fraction bits, near plane 2^30 + 2^13, far plane 2^13 (larger is nearer);
//   r,g,b  16 bits whose top 5/6/5 bits form the pixel;
//   s      texel column in bits 14-21, t texel row in bits 22-29.
#ifndef VEXA_SCREEN_MAP_H
#define VEXA_SCREEN_MAP_H

#include "float_bits.h"
#include "zgl.h"

namespace vexa::screen {

// Texture coordinate to fixed point: s = (255 u + 0.5) * 2^14, t = (255 v + 0.5) * 2^22.
inline constexpr float kTexS = 4177920.0f;
inline constexpr float kTexSBias = 8192.0f;
inline constexpr float kTexT = 1069547520.0f;
inline constexpr float kTexTBias = 2097152.0f;

// The screen-space mapping, shared by the pipeline's vertices and the clippers' new
// ones, with the vertex's colour in fixed point (rgb). A pipeline vertex without
// lighting takes the current colour, already in fixed point; a lit one the fixed point
// of its lit colour; the clippers' vertices convert their own colour (interpolated or
// copied, which the current colour knows nothing of).
inline void map_to_screen(GLContext* c, GLVertex* v, const unsigned int* rgb) {
  const float* pc = v->pc.v;
  const V3& s = c->viewport.scale;
  const V3& t = c->viewport.trans;
  const float winv = 1.0f / pc[3];

  // Saturating, and x and y held inside the frame: the rasterizers check nothing, so
  // no point may ever land outside it, whatever arithmetic produced it.
  const ZBuffer* zb = c->zb;
  v->zp.x = gl_float_to_pixel(((pc[0] * winv) * s.v[0]) + t.v[0], zb->xsize);
  v->zp.y = gl_float_to_pixel(((pc[1] * winv) * s.v[1]) + t.v[1], zb->ysize);
  v->zp.z = gl_float_to_int_sat(((pc[2] * winv) * s.v[2]) + t.v[2]);
  v->zp.r = static_cast<int>(rgb[0]);
  v->zp.g = static_cast<int>(rgb[1]);
  v->zp.b = static_cast<int>(rgb[2]);

  if (c->texture_2d_enabled) {
    v->zp.s = gl_float_to_int_sat(v->tex_coord.v[0] * kTexS + kTexSBias);
    v->zp.t = gl_float_to_int_sat(v->tex_coord.v[1] * kTexT + kTexTBias);
  }
}

// A vertex that converts its own colour.
inline void map_to_screen_own_color(GLContext* c, GLVertex* v) {
  unsigned int rgb[3];
  gl_color_fixed(v->color.v, rgb);
  map_to_screen(c, v, rgb);
}

}  // namespace vexa::screen

#endif
