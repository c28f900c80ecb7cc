// From clip space to the rasterizer: the mapping of a vertex to the screen, the clip
// code, points, lines with their parametric clipper, triangles with the recursive
// plane-by-plane clipper, culling, and the four triangle drawers.
//
// The mapping itself is in screen_map.h, shared with the vertex pipeline.
#include <cmath>
#include <cstring>

#include "float_bits.h"
#include "screen_area.h"
#include "screen_map.h"
#include "zgl.h"

namespace {

// Every bit of a clip code: a vertex that cannot be mapped is outside all six planes.
constexpr int kAllPlanes = 0x3f;

// A frame of width or height 0 (ZB_open accepts one, a resize to fewer than 4 columns
// makes one) has no pixel for a point to land on: nothing is handed to the rasterizer
// then. Hits are still recorded; they need only the depth.
bool has_pixels(const ZBuffer* zb) { return zb->xsize > 0 && zb->ysize > 0; }

// The six plane tests against w widened by 1.00001 (the product taken in double).
int plane_bits(const V4& p) {
  const float x = p.v[0], y = p.v[1], z = p.v[2], w = p.v[3];
  const float w1 = static_cast<float>(static_cast<double>(w) * 1.00001);
  return (x < -w1) | ((x > w1) << 1) | ((y < -w1) << 2) | ((y > w1) << 3) |
         ((z < -w1) << 4) | ((z > w1) << 5);
}

// A point that passes the six tests can still not be divided by its w: a coordinate
// that is not finite (NaN passes every test), or w of 0 or less (only 0,0,0,0 passes).
bool unmappable(const V4& p, int bits) {
  const float* v = p.v;
  if (!(std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3])))
    return true;
  return bits == 0 && !(v[3] > 0.0f);
}

// ------------------------------------------------------------------ selection hits

// Lines and triangles record the depth range of their points. Complementing turns the
// screen depth (larger is nearer) into one where smaller is nearer, and swaps min/max.
void gl_add_select1(GLContext* c, int z1, int z2, int z3) {
  unsigned int a = static_cast<unsigned int>(z1), b = static_cast<unsigned int>(z2),
               d = static_cast<unsigned int>(z3);
  unsigned int lo = a, hi = a;
  if (b < lo) lo = b;
  if (b > hi) hi = b;
  if (d < lo) lo = d;
  if (d > hi) hi = d;
  gl_add_select(c, ~hi, ~lo);
}

void draw_segment(GLContext* c, ZBufferPoint* a, ZBufferPoint* b) {
  if (!has_pixels(c->zb)) return;
  if (c->depth_test)
    ZB_line_z(c->zb, a, b);
  else
    ZB_line(c->zb, a, b);
}

// ------------------------------------------------------------------ line clipper

// One plane of the Liang-Barsky clip: narrows [tmin, tmax]; false rejects the line.
bool clip_line_plane(float den, float num, float* tmin, float* tmax) {
  if (den > 0) {
    const float t = num / den;
    if (t > *tmax) return false;
    if (t > *tmin) *tmin = t;
  } else if (den < 0) {
    const float t = num / den;
    if (t < *tmin) return false;
    if (t < *tmax) *tmax = t;
  } else if (num > 0) {
    return false;
  }
  return true;
}

void lerp_line_end(GLVertex* q, const GLVertex* p1, const V4& d, const GLVertex* p2, float t) {
  for (int i = 0; i < 4; i++) q->pc.v[i] = p1->pc.v[i] + d.v[i] * t;
  for (int i = 0; i < 3; i++) q->color.v[i] = p1->color.v[i] + (p2->color.v[i] - p1->color.v[i]) * t;
}

// A clipped end of a line between valid points has a positive w. An end that cannot be
// mapped (not finite, or w of 0) leaves a clipped end that is not finite or lies at
// (0, 0, 0, 0), and such a line is dropped whole.
bool mappable_end(const V4& p) { return p.v[3] > 0.0f && !unmappable(p, 0); }

// ------------------------------------------------------------------ triangle clipper

// Intersection of the edge a->b with one plane, A = -w (kSign < 0) or A = +w: c gets
// the point, the result is its parameter on the edge. The parameter is held to [0, 1]:
// with both ends inside the 1.00001 tolerance band it could otherwise extrapolate.
template <int kAxis, int kSign>
float clip_plane(V4* c, const V4* a, const V4* b) {
  V4 d;
  for (int i = 0; i < 4; i++) d.v[i] = b->v[i] - a->v[i];
  const float den = kSign < 0 ? d.v[kAxis] + d.v[3] : d.v[3] - d.v[kAxis];
  float t = 0.0f;
  if (den != 0.0f) t = (kSign < 0 ? -a->v[kAxis] - a->v[3] : a->v[kAxis] - a->v[3]) / den;
  t = gl_clamp01(t);
  for (int i = 0; i < 4; i++)
    if (i != kAxis) c->v[i] = a->v[i] + t * d.v[i];
  c->v[kAxis] = kSign < 0 ? -c->v[3] : c->v[3];
  return t;
}

using ClipProc = float (*)(V4* c, const V4* a, const V4* b);
constexpr ClipProc clip_xmin = clip_plane<0, -1>;
constexpr ClipProc clip_xmax = clip_plane<0, +1>;
constexpr ClipProc clip_ymin = clip_plane<1, -1>;
constexpr ClipProc clip_ymax = clip_plane<1, +1>;
constexpr ClipProc clip_zmin = clip_plane<2, -1>;
constexpr ClipProc clip_zmax = clip_plane<2, +1>;
// Indexed by clip-code bit.
constexpr ClipProc clip_proc[6] = {clip_xmin, clip_xmax, clip_ymin, clip_ymax, clip_zmin, clip_zmax};

// The new vertex where the edge a->b crosses plane clip_bit.
void clip_edge_vertex(GLContext* c, GLVertex* q, const GLVertex* a, const GLVertex* b, int clip_bit) {
  const float t = clip_proc[clip_bit](&q->pc, &a->pc, &b->pc);
  if (c->current_shade_model == GL_SMOOTH) {
    for (int i = 0; i < 3; i++) q->color.v[i] = a->color.v[i] + t * (b->color.v[i] - a->color.v[i]);
  } else {
    for (int i = 0; i < 3; i++) q->color.v[i] = a->color.v[i];
  }
  if (c->texture_2d_enabled) {
    for (int i = 0; i < 2; i++)
      q->tex_coord.v[i] = a->tex_coord.v[i] + t * (b->tex_coord.v[i] - a->tex_coord.v[i]);
  }
  q->clip_code = gl_compute_clip_code(&q->pc);
  if (q->clip_code == 0) vexa::screen::map_to_screen_own_color(c, q);
}

// Clips against the planes from clip_bit on, one per level; the pieces keep the
// winding of the triangle. A level's two new vertices live on its stack frame.
void gl_draw_triangle_clip(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2, int clip_bit) {
  const int co = p0->clip_code | p1->clip_code | p2->clip_code;
  if (co == 0) {
    gl_draw_triangle(c, p0, p1, p2);
    return;
  }
  if ((p0->clip_code & p1->clip_code & p2->clip_code) != 0) return;

  while (clip_bit < 6 && (co & (1 << clip_bit)) == 0) clip_bit++;
  if (clip_bit == 6) return;
  const int clip_mask = 1 << clip_bit;

  GLVertex tmp1{}, tmp2{};
  GLVertex* q[3];
  if (((p0->clip_code ^ p1->clip_code ^ p2->clip_code) & clip_mask) != 0) {
    // One vertex outside: rotate it first; the rest becomes two triangles whose shared
    // diagonal is hidden in line and point mode.
    if (p0->clip_code & clip_mask) {
      q[0] = p0, q[1] = p1, q[2] = p2;
    } else if (p1->clip_code & clip_mask) {
      q[0] = p1, q[1] = p2, q[2] = p0;
    } else {
      q[0] = p2, q[1] = p0, q[2] = p1;
    }
    clip_edge_vertex(c, &tmp1, q[0], q[1], clip_bit);
    clip_edge_vertex(c, &tmp2, q[0], q[2], clip_bit);

    tmp1.edge_flag = q[0]->edge_flag;
    const int edge_flag_tmp = q[2]->edge_flag;
    q[2]->edge_flag = 0;
    gl_draw_triangle_clip(c, &tmp1, q[1], q[2], clip_bit + 1);

    tmp2.edge_flag = 1;
    tmp1.edge_flag = 0;
    q[2]->edge_flag = edge_flag_tmp;
    gl_draw_triangle_clip(c, &tmp2, &tmp1, q[2], clip_bit + 1);
  } else {
    // Two vertices outside: rotate the inside one first; one triangle is left.
    if ((p0->clip_code & clip_mask) == 0) {
      q[0] = p0, q[1] = p1, q[2] = p2;
    } else if ((p1->clip_code & clip_mask) == 0) {
      q[0] = p1, q[1] = p2, q[2] = p0;
    } else {
      q[0] = p2, q[1] = p0, q[2] = p1;
    }
    clip_edge_vertex(c, &tmp1, q[0], q[1], clip_bit);
    clip_edge_vertex(c, &tmp2, q[0], q[2], clip_bit);

    tmp1.edge_flag = 1;
    tmp2.edge_flag = q[2]->edge_flag;
    gl_draw_triangle_clip(c, q[0], &tmp1, &tmp2, clip_bit + 1);
  }
}

}  // namespace

// ------------------------------------------------------------------ interface

void gl_transform_to_viewport(GLContext* c, GLVertex* v) {
  if (c->lighting_enabled)
    vexa::screen::map_to_screen_own_color(c, v);
  else
    vexa::screen::map_to_screen(c, v, c->longcurrent_color);
}

int gl_clip_code_by_planes(const V4* pc) {
  const int bits = plane_bits(*pc);
  return unmappable(*pc, bits) ? kAllPlanes : bits;
}

// Points are not clipped: one outside the view volume is dropped.
void gl_draw_point(GLContext* c, GLVertex* p0) {
  if (p0->clip_code != 0) return;
  if (c->render_mode == GL_SELECT) {
    const unsigned int z = ~static_cast<unsigned int>(p0->zp.z);
    gl_add_select(c, z, z);
  } else if (has_pixels(c->zb)) {
    ZB_plot(c->zb, &p0->zp);
  }
}

void gl_draw_line(GLContext* c, GLVertex* p1, GLVertex* p2) {
  const int cc1 = p1->clip_code, cc2 = p2->clip_code;
  if ((cc1 | cc2) == 0) {
    if (c->render_mode == GL_SELECT)
      gl_add_select1(c, p1->zp.z, p2->zp.z, p2->zp.z);
    else
      draw_segment(c, &p1->zp, &p2->zp);
    return;
  }
  if ((cc1 & cc2) != 0) return;

  const float x1 = p1->pc.v[0], y1 = p1->pc.v[1], z1 = p1->pc.v[2], w1 = p1->pc.v[3];
  V4 d;
  for (int i = 0; i < 4; i++) d.v[i] = p2->pc.v[i] - p1->pc.v[i];
  const float dx = d.v[0], dy = d.v[1], dz = d.v[2], dw = d.v[3];

  float tmin = 0, tmax = 1;
  if (clip_line_plane(dx + dw, -x1 - w1, &tmin, &tmax) && clip_line_plane(dw - dx, x1 - w1, &tmin, &tmax) &&
      clip_line_plane(dy + dw, -y1 - w1, &tmin, &tmax) && clip_line_plane(dw - dy, y1 - w1, &tmin, &tmax) &&
      clip_line_plane(dz + dw, -z1 - w1, &tmin, &tmax) && clip_line_plane(dw - dz, z1 - w1, &tmin, &tmax)) {
    // No texture coordinate is interpolated: value-initialised, it maps from 0, 0.
    GLVertex q1{}, q2{};
    lerp_line_end(&q1, p1, d, p2, tmin);
    lerp_line_end(&q2, p1, d, p2, tmax);
    if (!mappable_end(q1.pc) || !mappable_end(q2.pc)) return;
    vexa::screen::map_to_screen_own_color(c, &q1);
    vexa::screen::map_to_screen_own_color(c, &q2);
    if (c->render_mode == GL_SELECT)
      gl_add_select1(c, q1.zp.z, q2.zp.z, q2.zp.z);
    else
      draw_segment(c, &q1.zp, &q2.zp);
  }
}

void gl_draw_triangle_crossing(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2) {
  if ((p0->clip_code & p1->clip_code & p2->clip_code) != 0) return;
  gl_draw_triangle_clip(c, p0, p1, p2, 0);
}

// ------------------------------------------------------------------ drawers

void gl_draw_triangle_select(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2) {
  gl_add_select1(c, p0->zp.z, p1->zp.z, p2->zp.z);
}

namespace {

void fill_untextured(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2) {
  if (c->current_shade_model == GL_SMOOTH)
    ZB_fillTriangleSmooth(c->zb, &p0->zp, &p1->zp, &p2->zp);
  else
    ZB_fillTriangleFlat(c->zb, &p0->zp, &p1->zp, &p2->zp);
}

// A texture without an image yet draws its triangles untextured. Out of line, so that
// untextured triangles only pass through.
[[gnu::noinline]] void fill_textured(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2) {
  const GLTexture* tex = c->current_texture;
  void* pixmap = tex != nullptr ? tex->images[0].pixmap : nullptr;
  if (pixmap == nullptr) {
    fill_untextured(c, p0, p1, p2);
    return;
  }
  ZB_setTexture(c->zb, static_cast<PIXEL*>(pixmap));
  ZB_fillTriangleMappingPerspective(c->zb, &p0->zp, &p1->zp, &p2->zp);
}

}  // namespace

void gl_draw_triangle_fill(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2) {
  if (!has_pixels(c->zb)) return;
  if (c->texture_2d_enabled)
    fill_textured(c, p0, p1, p2);
  else
    fill_untextured(c, p0, p1, p2);
}

// The edge that starts at a vertex is drawn when that vertex's flag is set.
void gl_draw_triangle_line(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2) {
  if (p0->edge_flag) draw_segment(c, &p0->zp, &p1->zp);
  if (p1->edge_flag) draw_segment(c, &p1->zp, &p2->zp);
  if (p2->edge_flag) draw_segment(c, &p2->zp, &p0->zp);
}

void gl_draw_triangle_point(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2) {
  if (!has_pixels(c->zb)) return;
  if (p0->edge_flag) ZB_plot(c->zb, &p0->zp);
  if (p1->edge_flag) ZB_plot(c->zb, &p1->zp);
  if (p2->edge_flag) ZB_plot(c->zb, &p2->zp);
}
