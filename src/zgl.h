// The GL core's internal header: the command cell, operation codes, the rendering
// context with the records it holds, and the functions that modules call across.
#ifndef VEXA_ZGL_H
#define VEXA_ZGL_H

#include <GL/gl.h>
#include <zbuffer.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "float_bits.h"
#include "matrix_rows.h"
#include "screen_area.h"
#include "saturate.h"
#include "vx_assert.h"
#include "zmath.h"

// ---------------------------------------------------------------- command stream

// One cell of a command: cell 0 holds the operation code, the others the arguments.
// As wide as a pointer. Cells are always zero-initialised before they are filled, so
// reading a cell through a narrower member (the printer does) sees defined bits.
union GLParam {
  int op;
  float f;
  int i;
  unsigned int ui;
  void* p;
};
static_assert(sizeof(GLParam) == sizeof(void*), "a cell is as wide as a pointer");

enum {
  OP_Color, OP_TexCoord, OP_EdgeFlag, OP_Normal, OP_Begin, OP_Vertex, OP_End,
  OP_EnableDisable, OP_MatrixMode, OP_LoadMatrix, OP_LoadIdentity, OP_MultMatrix,
  OP_PushMatrix, OP_PopMatrix, OP_Rotate, OP_Translate, OP_Scale, OP_Viewport, OP_Frustum,
  OP_Material, OP_ColorMaterial, OP_Light, OP_LightModel, OP_Clear, OP_ClearColor,
  OP_ClearDepth, OP_InitNames, OP_PushName, OP_PopName, OP_LoadName, OP_TexImage2D,
  OP_BindTexture, OP_TexEnv, OP_TexParameter, OP_PixelStore, OP_ShadeModel, OP_CullFace,
  OP_FrontFace, OP_PolygonMode, OP_CallList, OP_Hint, OP_EndList, OP_NextBuffer,
  OP_ArrayElement, OP_EnableClientState, OP_DisableClientState, OP_VertexPointer,
  OP_ColorPointer, OP_NormalPointer, OP_TexCoordPointer, OP_PolygonOffset,
  OP_COUNT
};
static_assert(OP_PolygonOffset == 50 && OP_COUNT == 51);

struct GLContext;
using GLOpFunc = void (*)(GLContext* c, GLParam* p);

// Cells of each command, code cell included.
inline constexpr int op_table_size[OP_COUNT] = {
    8, 5, 2, 4, 2, 5, 1, 3, 2, 17, 1, 17, 1,
    1, 5, 4, 4, 5, 7, 7, 3, 7, 6, 2, 5, 2,
    1, 2, 1, 2, 10, 3, 8, 8, 3, 2, 2, 2, 3,
    2, 3, 1, 2, 2, 2, 2, 5, 5, 4, 5, 3,
};
extern const GLOpFunc op_table_func[OP_COUNT];  // handlers
extern const char* const op_table_str[OP_COUNT]; // print patterns

// One block of a display list's cell chain. At most 510 cells hold commands; the last
// two are kept for the OP_NextBuffer link.
constexpr int OP_BUFFER_MAX_SIZE = 512;
struct GLParamBuffer {
  GLParam ops[OP_BUFFER_MAX_SIZE];
  GLParamBuffer* next;
};

struct GLList {
  GLParamBuffer* first_op_buffer;
};

constexpr int MAX_DISPLAY_LISTS = 1024;
constexpr int MAX_LIST_NESTING = 64;  // deeper glCallList chains are ignored
constexpr int TEXTURE_HASH_TABLE_SIZE = 256;
constexpr int MAX_TEXTURE_LEVELS = 11;
constexpr int MAX_LIGHTS = 16;
constexpr int MAX_NAME_STACK_DEPTH = 64;
constexpr int MAX_MODELVIEW_STACK_DEPTH = 32;
constexpr int MAX_PROJECTION_STACK_DEPTH = 8;
constexpr int MAX_TEXTURE_STACK_DEPTH = 8;
constexpr int MAX_SPECULAR_BUFFERS = 8;
constexpr int SPECULAR_BUFFER_SIZE = 1024;  // a table has SPECULAR_BUFFER_SIZE + 1 entries

// client_states bits
constexpr int VERTEX_ARRAY = 0x0001;
constexpr int COLOR_ARRAY = 0x0002;
constexpr int NORMAL_ARRAY = 0x0004;
constexpr int TEXCOORD_ARRAY = 0x0008;

// offset_states bits
constexpr int TGL_OFFSET_FILL = 0x1;
constexpr int TGL_OFFSET_LINE = 0x2;
constexpr int TGL_OFFSET_POINT = 0x4;

// ---------------------------------------------------------------- records

struct GLSharedState {
  GLList** lists;                 // MAX_DISPLAY_LISTS entries
  struct GLTexture** texture_hash_table;  // TEXTURE_HASH_TABLE_SIZE chain heads
};

struct GLViewport {
  int xmin, ymin, xsize, ysize;
  V3 scale;
  V3 trans;
  int updated;
};

struct GLLight {
  V4 ambient;
  V4 diffuse;
  V4 specular;
  V4 position;  // eye coordinates; w == 0 marks a directional light
  V3 spot_direction;  // used as given, never transformed
  float spot_exponent;
  float spot_cutoff;  // 180: no spot
  V3 attenuation;     // constant, linear, quadratic
  float cos_spot_cutoff;
  V3 norm_spot_direction;
  V3 norm_position;
  int enabled;
  GLLight* next;
  GLLight* prev;
};

struct GLMaterial {
  V4 emission;
  V4 ambient;
  V4 diffuse;
  V4 specular;
  float shininess;
  int shininess_i;  // shininess * 8: the key of the specular table
  int do_specular;
};

struct GLVertex {
  int edge_flag;
  V3 normal;
  V4 coord;
  V4 tex_coord;
  V4 color;
  V4 ec;  // eye coordinates
  V4 pc;  // clip coordinates
  int clip_code;
  ZBufferPoint zp;
};

struct GLImage {
  void* pixmap;
  int xsize, ysize;
};

struct GLTexture {
  GLImage images[MAX_TEXTURE_LEVELS];
  int handle;
  GLTexture* next;
  GLTexture* prev;
};

struct GLSpecBuf;  // the lighting's cached specular-power tables

// Results kept for the next vertices. Neighbouring vertices often share their normal (a
// face, a strip) and so, under unchanged lighting, their colour: each result is made
// once and reused while the inputs it was made from are the same.
struct GLVertexReuse {
  // The eye-space normal, from the current normal (the same bits); cleared when the
  // normal matrix is derived anew. A serial number names its bits: it goes up whenever
  // a normal is made with other bits than the one before.
  int normal_valid;
  uint32_t normal_from[3];  // bits of the current normal
  int normal_normalized;    // GL_NORMALIZE then
  V3 normal;
  uint32_t normal_bits[3];
  unsigned int normal_serial;
  // The lit colour, from the eye-space normal of serial color_normal, with its fixed
  // point; cleared by every change of the lights, the materials or the light model, and
  // never set while a light position or a local viewer makes the colour depend on where
  // the vertex lies.
  int color_valid;
  unsigned int color_normal;
  V4 color;
  unsigned int color_fixed[3];
  unsigned int specular_lookups;  // specular-table lookups that lighting made
};

using gl_draw_triangle_func = void (*)(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2);

struct GLContext {
  ZBuffer* zb;

  // lighting
  GLLight lights[MAX_LIGHTS];
  GLLight* first_light;
  V4 ambient_light_model;
  int local_light_model;
  int lighting_enabled;
  int light_model_two_side;

  // materials
  GLMaterial materials[2];  // front, back
  int color_material_enabled;
  int current_color_material_mode;
  int current_color_material_type;

  // textures
  GLTexture* current_texture;
  int texture_2d_enabled;

  GLSharedState shared_state;

  // command stream
  GLParamBuffer* current_op_buffer;
  int current_op_buffer_index;
  int exec_flag, compile_flag, print_flag;

  // matrices
  int matrix_mode;  // 0 model-view, 1 projection, 2 texture
  M4* matrix_stack[3];
  M4* matrix_stack_ptr[3];
  int matrix_stack_depth_max[3];
  M4 matrix_model_view_inv;
  M4 matrix_model_projection;
  int matrix_model_projection_updated;
  int matrix_model_projection_no_w_transform;
  int apply_texture_matrix;
  // The non-zero entries of the model-view, projection and combined matrices, found
  // with the derived matrices: current while matrix_model_projection_updated is clear.
  vexa::rows::Terms terms_model_view, terms_projection, terms_model_projection;
#if defined(__SSE2__)
  // The model-view and projection matrices by columns, found with the terms.
  vexa::rows::Columns columns_model_view, columns_projection;
#endif

  GLViewport viewport;

  // polygons
  int polygon_mode_back;
  int polygon_mode_front;
  int current_front_face;  // 0 counter-clockwise, 1 clockwise
  int current_shade_model;
  int current_cull_face;
  int cull_face_enabled;
  int normalize_enabled;
  gl_draw_triangle_func draw_triangle_front, draw_triangle_back;

  // selection
  int render_mode;
  unsigned int* select_buffer;
  int select_size;
  unsigned int* select_ptr;
  unsigned int* select_hit;
  int select_overflow;
  int select_hits;
  unsigned int name_stack[MAX_NAME_STACK_DEPTH];
  int name_stack_size;

  // clear values
  float clear_depth;
  V4 clear_color;

  // current vertex attributes
  V4 current_color;
  unsigned int longcurrent_color[3];  // r, g, b in the rasterizer's fixed point
  V4 current_normal;
  V4 current_tex_coord;
  int current_edge_flag;

  // glBegin / glEnd
  int in_begin;
  int begin_type;
  int vertex_n, vertex_cnt;
  int vertex_max;
  GLVertex* vertex;
  // The entries of `vertex` that the assembly slots 0 to 3 stand for: strips, fans and
  // loops hand a vertex on to another slot by exchanging two entries rather than by
  // copying the record. Entries 0 to 3 in order at every glBegin.
  GLVertex* vertex_slot[4];

  // client vertex arrays (strides in floats)
  float* vertex_array;
  int vertex_array_size;
  int vertex_array_stride;
  float* normal_array;
  int normal_array_stride;
  float* color_array;
  int color_array_size;
  int color_array_stride;
  float* texcoord_array;
  int texcoord_array_size;
  int texcoord_array_stride;
  int client_states;

  // polygon offset
  float offset_factor;
  float offset_units;
  int offset_states;

  // specular tables; stamps are unsigned so the counter wraps instead of overflowing
  GLSpecBuf* specbuf_first;
  unsigned int specbuf_used_counter;
  int specbuf_num_buffers;

  void* opaque;  // for the embedding program; never touched by the renderer
  int (*gl_resize_viewport)(GLContext* c, int* xsize, int* ysize);

  int depth_test;

  // replay depth of nested display lists
  int list_call_depth;

  GLVertexReuse reuse;
};

extern GLContext* gl_ctx;

// The current context. Every renderer call needs one: calling without (before glInit,
// after glClose) is an assertion failure, not a crash.
GLContext* gl_get_context();

// ---------------------------------------------------------------- colour fixed point

// A colour component in the rasterizer's 16-bit fixed point, whose top 5 (red, blue) or
// 6 (green) bits form the pixel. Components are clamped to [0, 1] first (NaN to 0), so
// the product always has an unsigned value: multiply, then add, in float.
inline unsigned int gl_color_fixed_rb(float component) {
  float scaled = gl_clamp01(component) * 63488.0f;
  return static_cast<unsigned int>(scaled + 1024.0f);
}
inline unsigned int gl_color_fixed_g(float component) {
  float scaled = gl_clamp01(component) * 64512.0f;
  return static_cast<unsigned int>(scaled + 512.0f);
}
// r, g, b of a colour (four floats, the fourth not used).
inline void gl_color_fixed_scalar(const float* color, unsigned int* rgb) {
  rgb[0] = gl_color_fixed_rb(color[0]);
  rgb[1] = gl_color_fixed_g(color[1]);
  rgb[2] = gl_color_fixed_rb(color[2]);
}
#if defined(__SSE2__)
// The same three at once, each lane as its scalar form: the maximum with 0 takes 0 for
// NaN, -0, +0 and every negative (as the second operand wins on NaN and equal zeros)
// and the minimum with 1 then clamps as gl_clamp01; product and sum are the same single
// operations, and the sums, 512 to 65024, truncate to the same integers.
inline void gl_color_fixed_sse(const float* color, unsigned int* rgb) {
  __m128 c = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(color), _mm_setzero_ps()), _mm_set1_ps(1.0f));
  c = _mm_add_ps(_mm_mul_ps(c, _mm_setr_ps(63488.0f, 64512.0f, 63488.0f, 0.0f)),
                 _mm_setr_ps(1024.0f, 512.0f, 1024.0f, 0.0f));
  const __m128i i = _mm_cvttps_epi32(c);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(rgb), i);
  rgb[2] = static_cast<unsigned int>(_mm_cvtsi128_si32(_mm_shuffle_epi32(i, 2)));
}
#endif
inline void gl_color_fixed(const float* color, unsigned int* rgb) {
#if defined(__SSE2__)
  gl_color_fixed_sse(color, rgb);
#else
  gl_color_fixed_scalar(color, rgb);
#endif
}

// ---------------------------------------------------------------- functions by module

// api / dispatch
void gl_add_op(GLParam* p);
void gl_compile_op(GLContext* c, GLParam* p);
void gl_print_op(FILE* f, GLParam* p);

// list: releases every display list (used by glClose)
void gl_free_all_lists(GLContext* c);

// init
void initSharedState(GLContext* c);
void endSharedState(GLContext* c);
GLTexture* find_texture(GLContext* c, int h);
GLTexture* alloc_texture(GLContext* c, int h);
void glInitTextures(GLContext* c);

// error and messages
[[noreturn]] void gl_fatal_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
extern "C" {
void vxa_warning(const char* format, ...);
void vxa_trace(const char* format, ...);
void vxa_fixme(const char* format, ...);
}

// matrix
void gl_print_matrix(const float* m);

// light
void gl_enable_disable_light(GLContext* c, int light, int v);
void gl_shade_vertex(GLContext* c, GLVertex* v);  // three colours at once where SSE2 is there
void gl_shade_vertex_scalar(GLContext* c, GLVertex* v);  // one at a time, as the handheld does

// specbuf
struct GLSpecBuf {
  int shininess_i;
  unsigned int last_used;
  float buf[SPECULAR_BUFFER_SIZE + 1];
  GLSpecBuf* next;
};
GLSpecBuf* specbuf_get_buffer(GLContext* c, const int shininess_i, const float shininess);
void specbuf_free_all(GLContext* c);
// The same without a call when the table at the head of the list has the key, as the
// lookup's first step finds it then (a scene of one shininess always).
inline GLSpecBuf* specbuf_lookup(GLContext* c, const int shininess_i, const float shininess) {
  GLSpecBuf* first = c->specbuf_first;
  if (first != nullptr && first->shininess_i == shininess_i) {
    first->last_used = c->specbuf_used_counter++;
    return first;
  }
  return specbuf_get_buffer(c, shininess_i, shininess);
}

// light, continued
// The colour of a pipeline vertex whose eye-space normal is the one kept in c->reuse:
// gl_shade_vertex, or the colour of an earlier vertex lit from that same normal under
// the same lighting (with the same specular-table lookups). Returns the colour's r, g, b
// in the rasterizer's fixed point.
const unsigned int* gl_light_vertex_anew(GLContext* c, GLVertex* v);
inline const unsigned int* gl_light_vertex(GLContext* c, GLVertex* v) {
  const GLVertexReuse& r = c->reuse;
  if (r.color_valid && r.color_normal == r.normal_serial) {
    // The same inputs give the same colour; the lookups are made again so that the
    // specular tables age exactly as they would.
    v->color = r.color;
    const GLMaterial* m = &c->materials[0];
    for (unsigned int i = 0; i < r.specular_lookups; i++) specbuf_lookup(c, m->shininess_i, m->shininess);
    return r.color_fixed;
  }
  return gl_light_vertex_anew(c, v);
}

// vertex
void gl_eval_viewport(GLContext* c);

// clip
void gl_transform_to_viewport(GLContext* c, GLVertex* v);
// The six plane tests and the unmappable points, in full.
int gl_clip_code_by_planes(const V4* pc);
inline int gl_compute_clip_code(const V4* pc) {
  // The common case, on the bits: w positive and finite and |x|, |y|, |z| at most w. As
  // w <= w · 1.00001 (rounded up or to w), no coordinate passes a plane and all are finite.
  const uint32_t w = float_bits(pc->v[3]);
  if (is_positive_finite(pc->v[3]) && magnitude_bits(pc->v[0]) <= w && magnitude_bits(pc->v[1]) <= w &&
      magnitude_bits(pc->v[2]) <= w)
    return 0;
  return gl_clip_code_by_planes(pc);
}
void gl_draw_point(GLContext* c, GLVertex* p0);
void gl_draw_line(GLContext* c, GLVertex* p1, GLVertex* p2);
// A triangle with a vertex outside the view volume: dropped, or clipped.
void gl_draw_triangle_crossing(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2);
// Inline: every triangle of the pipeline comes here.
inline void gl_draw_triangle(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2) {
  if ((p0->clip_code | p1->clip_code | p2->clip_code) != 0) {
    gl_draw_triangle_crossing(c, p0, p1, p2);
    return;
  }
  // Twice the signed screen area; screen y grows downward, so with the default front
  // face a counter-clockwise triangle (y up) has a negative area and is a front face.
  const float norm =
      gl_screen_area(p1->zp.x - p0->zp.x, p1->zp.y - p0->zp.y, p2->zp.x - p0->zp.x, p2->zp.y - p0->zp.y);
  if (norm == 0) return;
  const bool front = (norm < 0) != (c->current_front_face != 0);
  if (!c->cull_face_enabled) {
    (front ? c->draw_triangle_front : c->draw_triangle_back)(c, p0, p1, p2);
  } else if (c->current_cull_face == GL_BACK) {
    if (front) c->draw_triangle_front(c, p0, p1, p2);
  } else if (c->current_cull_face == GL_FRONT) {
    if (!front) c->draw_triangle_back(c, p0, p1, p2);
  }
}
void gl_draw_triangle_select(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2);
void gl_draw_triangle_fill(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2);
void gl_draw_triangle_line(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2);
void gl_draw_triangle_point(GLContext* c, GLVertex* p0, GLVertex* p1, GLVertex* p2);

// select
void gl_add_select(GLContext* c, unsigned int zmin, unsigned int zmax);

// texture: frees every texture object and its images (used by glClose)
void gl_free_all_textures(GLContext* c);

// image_util
void gl_convertRGB_to_5R6G5B(unsigned short* pixmap, unsigned char* rgb, int xsize, int ysize);
void gl_convertRGB_to_8A8R8G8B(unsigned int* pixmap, unsigned char* rgb, int xsize, int ysize);
void gl_resizeImage(unsigned char* dest, int xsize_dest, int ysize_dest, unsigned char* src,
                    int xsize_src, int ysize_src);
void gl_resizeImageNoInterpolate(unsigned char* dest, int xsize_dest, int ysize_dest,
                                 unsigned char* src, int xsize_src, int ysize_src);

// command handlers, one per operation code
void glopColor(GLContext* c, GLParam* p);
void glopTexCoord(GLContext* c, GLParam* p);
void glopEdgeFlag(GLContext* c, GLParam* p);
void glopNormal(GLContext* c, GLParam* p);
void glopBegin(GLContext* c, GLParam* p);
void glopVertex(GLContext* c, GLParam* p);
void glopEnd(GLContext* c, GLParam* p);
void glopEnableDisable(GLContext* c, GLParam* p);
void glopMatrixMode(GLContext* c, GLParam* p);
void glopLoadMatrix(GLContext* c, GLParam* p);
void glopLoadIdentity(GLContext* c, GLParam* p);
void glopMultMatrix(GLContext* c, GLParam* p);
void glopPushMatrix(GLContext* c, GLParam* p);
void glopPopMatrix(GLContext* c, GLParam* p);
void glopRotate(GLContext* c, GLParam* p);
void glopTranslate(GLContext* c, GLParam* p);
void glopScale(GLContext* c, GLParam* p);
void glopViewport(GLContext* c, GLParam* p);
void glopFrustum(GLContext* c, GLParam* p);
void glopMaterial(GLContext* c, GLParam* p);
void glopColorMaterial(GLContext* c, GLParam* p);
void glopLight(GLContext* c, GLParam* p);
void glopLightModel(GLContext* c, GLParam* p);
void glopClear(GLContext* c, GLParam* p);
void glopClearColor(GLContext* c, GLParam* p);
void glopClearDepth(GLContext* c, GLParam* p);
void glopInitNames(GLContext* c, GLParam* p);
void glopPushName(GLContext* c, GLParam* p);
void glopPopName(GLContext* c, GLParam* p);
void glopLoadName(GLContext* c, GLParam* p);
void glopTexImage2D(GLContext* c, GLParam* p);
void glopBindTexture(GLContext* c, GLParam* p);
void glopTexEnv(GLContext* c, GLParam* p);
void glopTexParameter(GLContext* c, GLParam* p);
void glopPixelStore(GLContext* c, GLParam* p);
void glopShadeModel(GLContext* c, GLParam* p);
void glopCullFace(GLContext* c, GLParam* p);
void glopFrontFace(GLContext* c, GLParam* p);
void glopPolygonMode(GLContext* c, GLParam* p);
void glopCallList(GLContext* c, GLParam* p);
void glopHint(GLContext* c, GLParam* p);
void glopEndList(GLContext* c, GLParam* p);
void glopNextBuffer(GLContext* c, GLParam* p);
void glopArrayElement(GLContext* c, GLParam* p);
void glopEnableClientState(GLContext* c, GLParam* p);
void glopDisableClientState(GLContext* c, GLParam* p);
void glopVertexPointer(GLContext* c, GLParam* p);
void glopColorPointer(GLContext* c, GLParam* p);
void glopNormalPointer(GLContext* c, GLParam* p);
void glopTexCoordPointer(GLContext* c, GLParam* p);
void glopPolygonOffset(GLContext* c, GLParam* p);

#endif
