// Client-side vertex arrays: the entry points record the application's float arrays
// (never copied) and glArrayElement feeds one element of each enabled array into the
// pipeline, standing in for glColor, glNormal, glTexCoord and glVertex.
// Element i starts at float i * (size + stride): the stride is the gap in floats between
// one element's last component and the next element's first.
#include <cstddef>

#include "zgl.h"

namespace {

const float* element(const float* array, int i, int size, int stride) {
  // ptrdiff_t: i * (size + stride) passes INT_MAX for large arrays.
  return array + static_cast<std::ptrdiff_t>(i) *
                     (static_cast<std::ptrdiff_t>(size) + static_cast<std::ptrdiff_t>(stride));
}

// The client_states bit of an array kind; anything else is misuse.
int client_state_bit(GLenum array) {
  switch (array) {
    case GL_VERTEX_ARRAY: return VERTEX_ARRAY;
    case GL_COLOR_ARRAY: return COLOR_ARRAY;
    case GL_NORMAL_ARRAY: return NORMAL_ARRAY;
    case GL_TEXTURE_COORD_ARRAY: return TEXCOORD_ARRAY;
    default: vx_assert(0);
  }
}

// The four pointer commands share one layout: size, type, stride, pointer.
void submit_pointer(int op, GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  GLParam p[5]{};
  p[0].op = op;
  p[1].i = size;
  p[2].i = static_cast<int>(type);
  p[3].i = stride;
  p[4].p = const_cast<GLvoid*>(pointer);
  gl_add_op(p);
}

}  // namespace

// ---------------------------------------------------------------- entry points

void glArrayElement(GLint i) {
  GLParam p[2]{};
  p[0].op = OP_ArrayElement;
  p[1].i = i;
  gl_add_op(p);
}

void glEnableClientState(GLenum array) {
  GLParam p[2]{};
  p[0].op = OP_EnableClientState;
  p[1].i = client_state_bit(array);
  gl_add_op(p);
}

void glDisableClientState(GLenum array) {
  GLParam p[2]{};
  p[0].op = OP_DisableClientState;
  p[1].i = ~client_state_bit(array);  // the handler ANDs it in
  gl_add_op(p);
}

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  vx_assert(type == GL_FLOAT);
  vx_assert(size >= 2 && size <= 4);
  vx_assert(stride >= 0);
  submit_pointer(OP_VertexPointer, size, type, stride, pointer);
}

void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  vx_assert(type == GL_FLOAT);
  vx_assert(size == 3 || size == 4);
  vx_assert(stride >= 0);
  submit_pointer(OP_ColorPointer, size, type, stride, pointer);
}

void glNormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer) {
  vx_assert(type == GL_FLOAT);
  vx_assert(stride >= 0);
  GLParam p[4]{};
  p[0].op = OP_NormalPointer;
  p[1].i = static_cast<int>(type);
  p[2].i = stride;
  p[3].p = const_cast<GLvoid*>(pointer);
  gl_add_op(p);
}

void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  vx_assert(type == GL_FLOAT);
  vx_assert(size >= 2 && size <= 4);
  vx_assert(stride >= 0);
  submit_pointer(OP_TexCoordPointer, size, type, stride, pointer);
}

// ---------------------------------------------------------------- handlers

// The colour and the vertex go straight to their handlers, neither compiled nor printed;
// the vertex comes last so that it carries its own element's attributes.
void glopArrayElement(GLContext* c, GLParam* p) {
  const int i = p[1].i;
  const int states = c->client_states;

  // An enabled array without a pointer is skipped rather than read through NULL.
  if ((states & COLOR_ARRAY) && c->color_array) {
    const float* e = element(c->color_array, i, c->color_array_size, c->color_array_stride);
    GLParam q[8]{};
    q[0].op = OP_Color;
    q[1].f = e[0];
    q[2].f = e[1];
    q[3].f = e[2];
    q[4].f = c->color_array_size > 3 ? e[3] : 1.0f;
    q[5].ui = gl_color_fixed_rb(q[1].f);  // as glColor4f encodes it
    q[6].ui = gl_color_fixed_g(q[2].f);
    q[7].ui = gl_color_fixed_rb(q[3].f);
    glopColor(c, q);
  }
  if ((states & NORMAL_ARRAY) && c->normal_array) {
    const float* e = element(c->normal_array, i, 3, c->normal_array_stride);
    c->current_normal.v[0] = e[0];
    c->current_normal.v[1] = e[1];
    c->current_normal.v[2] = e[2];
  }
  if ((states & TEXCOORD_ARRAY) && c->texcoord_array) {
    const int size = c->texcoord_array_size;
    const float* e = element(c->texcoord_array, i, size, c->texcoord_array_stride);
    c->current_tex_coord.v[0] = e[0];
    c->current_tex_coord.v[1] = e[1];
    c->current_tex_coord.v[2] = size > 2 ? e[2] : 0.0f;
    c->current_tex_coord.v[3] = size > 3 ? e[3] : 1.0f;
  }
  if ((states & VERTEX_ARRAY) && c->vertex_array) {
    const int size = c->vertex_array_size;
    const float* e = element(c->vertex_array, i, size, c->vertex_array_stride);
    GLParam q[5]{};
    q[0].op = OP_Vertex;
    q[1].f = e[0];
    q[2].f = e[1];
    q[3].f = size > 2 ? e[2] : 0.0f;
    q[4].f = size > 3 ? e[3] : 1.0f;
    glopVertex(c, q);
  }
}

void glopEnableClientState(GLContext* c, GLParam* p) { c->client_states |= p[1].i; }

void glopDisableClientState(GLContext* c, GLParam* p) { c->client_states &= p[1].i; }

void glopVertexPointer(GLContext* c, GLParam* p) {
  c->vertex_array_size = p[1].i;
  c->vertex_array_stride = p[3].i;
  c->vertex_array = static_cast<float*>(p[4].p);
}

void glopColorPointer(GLContext* c, GLParam* p) {
  c->color_array_size = p[1].i;
  c->color_array_stride = p[3].i;
  c->color_array = static_cast<float*>(p[4].p);
}

void glopNormalPointer(GLContext* c, GLParam* p) {
  c->normal_array_stride = p[2].i;
  c->normal_array = static_cast<float*>(p[3].p);
}

void glopTexCoordPointer(GLContext* c, GLParam* p) {
  c->texcoord_array_size = p[1].i;
  c->texcoord_array_stride = p[3].i;
  c->texcoord_array = static_cast<float*>(p[4].p);
}
