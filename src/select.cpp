// Selection: the render-mode switch, the application's hit buffer, the name stack and
// the hit records.
//
// A hit record is n + 3 words: n (names on the stack when it was opened), the minimum
// and maximum depth of the hits merged into it, then the names bottom first. Depths
// are complemented screen depths, so a smaller value is nearer.
#include <cstddef>

#include "zgl.h"

int glRenderMode(int mode) {
  GLContext* c = gl_get_context();
  int result = 0;

  switch (c->render_mode) {
    case GL_RENDER:
      break;
    case GL_SELECT:
      result = c->select_overflow ? -c->select_hits : c->select_hits;
      c->select_ptr = c->select_buffer;
      c->name_stack_size = 0;
      c->select_overflow = 0;
      break;
    default:
      vx_assert(0);
  }

  switch (mode) {
    case GL_RENDER:
      c->render_mode = GL_RENDER;
      break;
    case GL_SELECT:
      c->render_mode = GL_SELECT;
      vx_assert(c->select_buffer != NULL);
      c->select_hit = nullptr;
      c->select_ptr = c->select_buffer;
      c->select_hits = 0;
      c->select_overflow = 0;
      break;
    default:
      vx_assert(0);
  }
  return result;
}

void glSelectBuffer(int size, unsigned int* buf) {
  GLContext* c = gl_get_context();
  vx_assert(c->render_mode != GL_SELECT);
  c->select_buffer = buf;
  c->select_size = size;
}

// Every name command closes the open record, even one that leaves the stack as it was.
void glopInitNames(GLContext* c, GLParam*) {
  if (c->render_mode != GL_SELECT) return;
  c->name_stack_size = 0;
  c->select_hit = nullptr;
}

void glopPushName(GLContext* c, GLParam* p) {
  if (c->render_mode != GL_SELECT) return;
  vx_assert(c->name_stack_size<MAX_NAME_STACK_DEPTH);
  c->name_stack[c->name_stack_size++] = p[1].ui;
  c->select_hit = nullptr;
}

void glopPopName(GLContext* c, GLParam*) {
  if (c->render_mode != GL_SELECT) return;
  vx_assert(c->name_stack_size>0);
  c->name_stack_size--;
  c->select_hit = nullptr;
}

void glopLoadName(GLContext* c, GLParam* p) {
  if (c->render_mode != GL_SELECT) return;
  vx_assert(c->name_stack_size>0);
  c->name_stack[c->name_stack_size - 1] = p[1].ui;
  c->select_hit = nullptr;
}

void gl_add_select(GLContext* c, unsigned int zmin, unsigned int zmax) {
  // Triangle drawers chosen at glBegin may outlive a switch back to GL_RENDER inside
  // the primitive; the buffer then belongs to the application again.
  if (c->render_mode != GL_SELECT) return;
  if (c->select_overflow) return;

  unsigned int* hit = c->select_hit;
  if (hit != nullptr) {
    if (zmin < hit[1]) hit[1] = zmin;
    if (zmax > hit[2]) hit[2] = zmax;
    return;
  }

  const int n = c->name_stack_size;
  const ptrdiff_t used = c->select_ptr - c->select_buffer;
  if (used + n + 3 > c->select_size) {
    c->select_overflow = 1;
    return;
  }
  hit = c->select_ptr;
  hit[0] = static_cast<unsigned int>(n);
  hit[1] = zmin;
  hit[2] = zmax;
  for (int i = 0; i < n; i++) hit[3 + i] = c->name_stack[i];
  c->select_hit = hit;
  c->select_ptr += n + 3;
  c->select_hits++;
}
