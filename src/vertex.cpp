// The per-vertex half of the renderer: the current attributes, primitive set-up at
// glBegin, one vertex through transform, clip code, colour, texture coordinate and
// screen mapping, and the assembly of points, lines and triangles.
#include <climits>
#include <cstddef>
#include <cstring>

#include "float_bits.h"
#include "screen_map.h"
#include "zgl.h"

namespace {

// Only GL_POINTS (0) to GL_POLYGON (9) are assembled.
constexpr unsigned int kLastPrimitiveType = GL_POLYGON;

using vexa::rows::kSkipZeroTerms;
using vexa::rows::row_nonzero;
using vexa::rows::row_point;
using vexa::rows::row_v4;

// The entry that assembly slot i stands for (slots beyond 3, polygons only, are their
// own entries).
GLVertex* slot(GLContext* c, int i) { return i < 4 ? c->vertex_slot[i] : &c->vertex[i]; }

// Slot a takes over slot b's vertex and b is free for the next one: the same as copying
// b's record into a, as nothing reads a's old vertex again.
void hand_on(GLContext* c, int a, int b) {
  GLVertex* const entry = c->vertex_slot[a];
  c->vertex_slot[a] = c->vertex_slot[b];
  c->vertex_slot[b] = entry;
}

// Slots 0 to 3 stand for entries 0 to 3.
void reset_slots(GLContext* c) {
  for (int i = 0; i < 4; i++) c->vertex_slot[i] = &c->vertex[i];
}

// Doubles the vertex buffer. Only polygons get here: every other primitive works in
// slots 0 to 3. The size is computed wide, so a huge polygon ends with a message
// instead of an overflowed allocation; the new array starts zeroed.
void grow_vertex_buffer(GLContext* c, int n) {
  const size_t old_max = c->vertex_max > 0 ? static_cast<size_t>(c->vertex_max) : 0;
  const size_t new_max = old_max > 0 ? old_max * 2 : 16;
  const size_t bytes = new_max * sizeof(GLVertex);
  GLVertex* fresh = nullptr;
  if (new_max <= static_cast<size_t>(INT_MAX) && bytes <= static_cast<size_t>(INT_MAX))
    fresh = static_cast<GLVertex*>(gl_zalloc(static_cast<int>(bytes)));
  if (fresh == nullptr) gl_fatal_error("unable to allocate GLVertex array.\n");
  std::memcpy(fresh, c->vertex, static_cast<size_t>(n) * sizeof(GLVertex));
  gl_free(c->vertex);
  c->vertex = fresh;
  c->vertex_max = static_cast<int>(new_max);
  reset_slots(c);  // in order: no polygon hands a vertex on
}

// The current normal in eye space: the inverse-transpose's upper 3x3 carries it there,
// and GL_NORMALIZE makes it unit length.
[[gnu::noinline]] V3 make_eye_normal(GLContext* c) {
  GLVertexReuse& r = c->reuse;
  const M4& inv = c->matrix_model_view_inv;
  const float nx = c->current_normal.v[0], ny = c->current_normal.v[1], nz = c->current_normal.v[2];
  V3 n;
  for (int i = 0; i < 3; i++) n.v[i] = (inv.m[i][0] * nx + inv.m[i][1] * ny) + inv.m[i][2] * nz;
  if (c->normalize_enabled) gl_V3_Norm(&n);
  r.normal_valid = 1;
  keep_bits3(r.normal_from, c->current_normal.v);
  r.normal_normalized = c->normalize_enabled;
  if (!(same_bits3(n.v, r.normal_bits))) r.normal_serial++;  // the serial names the bits
  keep_bits3(r.normal_bits, n.v);
  r.normal = n;
  return n;
}

// Made once for a run of vertices that share the normal: the same bits in, under the
// same matrix and switch, give the same bits out.
inline void set_eye_normal(GLContext* c, GLVertex* v) {
  const GLVertexReuse& r = c->reuse;
  if (r.normal_valid && r.normal_normalized == c->normalize_enabled &&
      same_bits3(c->current_normal.v, r.normal_from))
    v->normal = r.normal;
  else
    v->normal = make_eye_normal(c);
}

// The coordinate step of a vertex: clip coordinates, and for lighting also eye
// coordinates and the eye-space normal. The given w takes no part. Results go through
// locals: a store into the vertex could alias a matrix and force every element to be
// read again. Where products with zero entries are skipped, the sums keep their value
// (see row_nonzero); a matrix changed since glBegin, whose entries are not known, and a
// vertex that is not finite take the full sums.
void gl_transform_vertex_coords(GLContext* c, GLVertex* v) {
  const float* p = v->coord.v;  // x, y, z; the point's w is 1
  if (c->lighting_enabled) {
#if defined(__SSE2__)
    if (!c->matrix_model_projection_updated) {  // all four rows at once, in the same sums
      const __m128 ec = vexa::rows::rows_point(c->columns_model_view, _mm_loadu_ps(p));
      _mm_storeu_ps(v->ec.v, ec);
      _mm_storeu_ps(v->pc.v, vexa::rows::rows_v4(c->columns_projection, ec));
      set_eye_normal(c, v);
      return;
    }
#endif
    const M4& mv = *c->matrix_stack_ptr[0];
    const M4& proj = *c->matrix_stack_ptr[1];
    V4 ec, pc;
    if (kSkipZeroTerms && !c->matrix_model_projection_updated && vexa::rows::all_finite(p, 3)) {
      for (int i = 0; i < 4; i++) ec.v[i] = row_nonzero<true>(mv, i, c->terms_model_view.nonzero[i], p);
    } else {
      for (int i = 0; i < 4; i++) ec.v[i] = row_point(mv, i, p);
    }
    if (kSkipZeroTerms && !c->matrix_model_projection_updated && vexa::rows::all_finite(ec.v, 4)) {
      for (int i = 0; i < 4; i++) pc.v[i] = row_nonzero<false>(proj, i, c->terms_projection.nonzero[i], ec.v);
    } else {
      for (int i = 0; i < 4; i++) pc.v[i] = row_v4(proj, i, ec.v);
    }
    v->ec = ec;
    v->pc = pc;
    set_eye_normal(c, v);
  } else {
    const M4& m = c->matrix_model_projection;
    V4 pc;
    const bool skip = kSkipZeroTerms && vexa::rows::all_finite(p, 3);
    for (int i = 0; i < 3; i++)
      pc.v[i] = skip ? row_nonzero<true>(m, i, c->terms_model_projection.nonzero[i], p) : row_point(m, i, p);
    // With a bottom row of (0, 0, 0, w) every vertex has the same clip w.
    if (c->matrix_model_projection_no_w_transform)
      pc.v[3] = m.m[3][3];
    else
      pc.v[3] = skip ? row_nonzero<true>(m, 3, c->terms_model_projection.nonzero[3], p) : row_point(m, 3, p);
    v->pc = pc;
  }
}

#if defined(__SSE2__)
// The floats of cells 1 to 4 as one vector. A cell is as wide as a pointer: where that
// is 8 bytes, each float is the first half of its cell, and two loads of two cells
// each give the four.
inline __m128 cell_floats(const GLParam* p) {
  static_assert((sizeof(GLParam) == 4 || sizeof(GLParam) == 8) && offsetof(GLParam, f) == 0);
  if constexpr (sizeof(GLParam) == 4) {
    return _mm_loadu_ps(&p[1].f);
  } else {
    const __m128 a = _mm_loadu_ps(&p[1].f), b = _mm_loadu_ps(&p[3].f);
    return _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
  }
}
#endif

// Parity of the vertex count orients the strip's triangles; a strip too long for an
// int keeps alternating instead of overflowing.
int next_vertex_count(int k) { return k == INT_MAX ? INT_MAX - 1 : k + 1; }

// Builds primitives out of the vertex just stored in slot n; returns the next slot.
int assemble(GLContext* c, int n) {
  const int k = c->vertex_cnt;
  switch (c->begin_type) {
    case GL_POINTS:
      gl_draw_point(c, slot(c, 0));
      return 0;
    case GL_LINES:
      if (n == 0) return 1;
      gl_draw_line(c, slot(c, 0), slot(c, 1));
      return 0;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
      if (n == 0) {
        *slot(c, 2) = *slot(c, 0);  // kept to close the loop
      } else {
        gl_draw_line(c, slot(c, 0), slot(c, 1));
        hand_on(c, 0, 1);
      }
      return 1;
    case GL_TRIANGLES:
      if (n < 2) return n + 1;
      gl_draw_triangle(c, slot(c, 0), slot(c, 1), slot(c, 2));
      return 0;
    case GL_TRIANGLE_STRIP:
      // Slots 0-2 are a ring; the alternate order keeps every triangle in the
      // orientation of the first.
      if (k >= 3) {
        if (k & 1)
          gl_draw_triangle(c, slot(c, 0), slot(c, 1), slot(c, 2));
        else
          gl_draw_triangle(c, slot(c, 2), slot(c, 1), slot(c, 0));
      }
      return n == 2 ? 0 : n + 1;
    case GL_TRIANGLE_FAN:
      if (n < 2) return n + 1;
      gl_draw_triangle(c, slot(c, 0), slot(c, 1), slot(c, 2));
      hand_on(c, 1, 2);
      return 2;
    case GL_QUADS: {
      if (n < 3) return n + 1;
      // The shared diagonal (V2 to V0 in the first triangle, V0 to V2 in the second)
      // is hidden in line and point mode.
      GLVertex *v0 = slot(c, 0), *v2 = slot(c, 2);
      v2->edge_flag = 0;
      gl_draw_triangle(c, v0, slot(c, 1), v2);
      v2->edge_flag = 1;
      v0->edge_flag = 0;
      gl_draw_triangle(c, v0, v2, slot(c, 3));
      return 0;
    }
    case GL_QUAD_STRIP: {
      if (n < 3) return n + 1;
      GLVertex *v1 = slot(c, 1), *v2 = slot(c, 2);
      gl_draw_triangle(c, slot(c, 0), v1, v2);
      gl_draw_triangle(c, v1, slot(c, 3), v2);
      hand_on(c, 0, 2);
      hand_on(c, 1, 3);
      return 2;
    }
    default:  // GL_POLYGON: collected for glEnd
      return n + 1;
  }
}

}  // namespace

// ------------------------------------------------------------------ attributes

void glopNormal(GLContext* c, GLParam* p) { c->current_normal = V4{{p[1].f, p[2].f, p[3].f, 0.0f}}; }

void glopTexCoord(GLContext* c, GLParam* p) {
  c->current_tex_coord = V4{{p[1].f, p[2].f, p[3].f, p[4].f}};
}

void glopEdgeFlag(GLContext* c, GLParam* p) { c->current_edge_flag = p[1].i; }

void glopColor(GLContext* c, GLParam* p) {
  c->current_color = V4{{p[1].f, p[2].f, p[3].f, p[4].f}};
  c->longcurrent_color[0] = p[5].ui;
  c->longcurrent_color[1] = p[6].ui;
  c->longcurrent_color[2] = p[7].ui;
  if (c->color_material_enabled) {
    GLParam q[7] = {};
    q[0].op = OP_Material;
    q[1].i = c->current_color_material_mode;
    q[2].i = c->current_color_material_type;
    for (int i = 0; i < 4; i++) q[3 + i].f = p[1 + i].f;
    glopMaterial(c, q);
  }
}

// ------------------------------------------------------------------ primitives

// Scale and translation from normalised device coordinates, in double: x from -1 to
// +1 lands on xmin to xmin + xsize - 0.5, y from +1 to -1 on ymin (top) to
// ymin + ysize - 0.5, z from -1 (near) to +1 (far) on 2^30 + 2^13 down to 2^13.
void gl_eval_viewport(GLContext* c) {
  GLViewport* v = &c->viewport;
  const double hx = (v->xsize - 0.5) * 0.5;
  const double hy = (v->ysize - 0.5) * 0.5;
  v->scale.v[0] = static_cast<float>(hx);
  v->trans.v[0] = static_cast<float>(hx + v->xmin);
  v->scale.v[1] = static_cast<float>((v->ysize - 0.5) * -0.5);
  v->trans.v[1] = static_cast<float>(hy + v->ymin);
  v->scale.v[2] = -536870912.0f;  // -2^29
  v->trans.v[2] = 536879104.0f;   // 2^29 + 2^13
}

// Everything derived from state is brought up to date here, once per primitive.
void glopBegin(GLContext* c, GLParam* p) {
  vx_assert(c->in_begin == 0);
  c->begin_type = p[1].i;
  c->vertex_cnt = 0;
  c->in_begin = 1;
  c->vertex_n = 0;
  reset_slots(c);

  if (c->matrix_model_projection_updated) {
    // Both derived matrices whatever the lighting, so switching it between
    // primitives finds the one it needs up to date.
    M4 inv;
    gl_M4_Inv(&inv, c->matrix_stack_ptr[0]);
    gl_M4_Transpose(&c->matrix_model_view_inv, &inv);
    c->reuse.normal_valid = 0;
    gl_M4_Mul(&c->matrix_model_projection, c->matrix_stack_ptr[1], c->matrix_stack_ptr[0]);
    const M4& m = c->matrix_model_projection;
    c->matrix_model_projection_no_w_transform = m.m[3][0] == 0.0f && m.m[3][1] == 0.0f && m.m[3][2] == 0.0f;
    c->terms_model_view = vexa::rows::terms_of(*c->matrix_stack_ptr[0]);
    c->terms_projection = vexa::rows::terms_of(*c->matrix_stack_ptr[1]);
    c->terms_model_projection = vexa::rows::terms_of(m);
#if defined(__SSE2__)
    c->columns_model_view = vexa::rows::columns_of(*c->matrix_stack_ptr[0]);
    c->columns_projection = vexa::rows::columns_of(*c->matrix_stack_ptr[1]);
#endif
    c->matrix_model_projection_updated = 0;
  }
  c->apply_texture_matrix = !gl_M4_IsId(c->matrix_stack_ptr[2]);

  if (c->viewport.updated) {
    gl_eval_viewport(c);
    c->viewport.updated = 0;
  }

  if (c->render_mode == GL_SELECT) {
    c->draw_triangle_front = gl_draw_triangle_select;
    c->draw_triangle_back = gl_draw_triangle_select;
  } else {
    auto drawer = [](int mode) -> gl_draw_triangle_func {
      if (mode == GL_POINT) return gl_draw_triangle_point;
      if (mode == GL_LINE) return gl_draw_triangle_line;
      return gl_draw_triangle_fill;
    };
    c->draw_triangle_front = drawer(c->polygon_mode_front);
    c->draw_triangle_back = drawer(c->polygon_mode_back);
  }
}

void glopVertex(GLContext* c, GLParam* p) {
  vx_assert(c->in_begin != 0);
  c->vertex_cnt = next_vertex_count(c->vertex_cnt);
  const int n = c->vertex_n;
  if (n >= c->vertex_max) grow_vertex_buffer(c, n);

  GLVertex* v = slot(c, n);
#if defined(__SSE2__)
  _mm_storeu_ps(v->coord.v, cell_floats(p));
#else
  v->coord = V4{{p[1].f, p[2].f, p[3].f, p[4].f}};
#endif
  gl_transform_vertex_coords(c, v);
  v->clip_code = gl_compute_clip_code(&v->pc);

  // The colour, and its fixed point for the mapping.
  const unsigned int* fixed_color;
  if (c->lighting_enabled) {
    fixed_color = gl_light_vertex(c, v);
  } else {
    v->color = c->current_color;
    fixed_color = c->longcurrent_color;
  }

  if (c->texture_2d_enabled) {
    if (c->apply_texture_matrix)
      gl_M4_MulV4(&v->tex_coord, c->matrix_stack_ptr[2], &c->current_tex_coord);
    else
      v->tex_coord = c->current_tex_coord;
  }

  // Only vertices inside the view volume are mapped; the clipper maps the ones it makes.
  if (v->clip_code == 0) vexa::screen::map_to_screen(c, v, fixed_color);
  v->edge_flag = c->current_edge_flag;

  if (static_cast<unsigned int>(c->begin_type) > kLastPrimitiveType)
    gl_fatal_error("glBegin: type %x not handled\n", static_cast<unsigned int>(c->begin_type));
  c->vertex_n = assemble(c, n);
}

void glopEnd(GLContext* c, GLParam*) {
  vx_assert(c->in_begin == 1);
  GLVertex* V = c->vertex;
  if (c->begin_type == GL_LINE_LOOP) {
    if (c->vertex_cnt > 2) gl_draw_line(c, slot(c, 0), slot(c, 2));  // last vertex to first
  } else if (c->begin_type == GL_POLYGON) {
    // Fanned around vertex 0 in the polygon's own orientation, the last triangle
    // first. For a polygon the count of slots in use equals the count of vertices.
    for (int i = c->vertex_n - 1; i >= 2; i--) gl_draw_triangle(c, &V[i], &V[0], &V[i - 1]);
  }
  // Any other unfinished primitive is dropped.
  c->in_begin = 0;
}
