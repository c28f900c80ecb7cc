// Clear values and clearing the frame.
#include "zgl.h"

void glopClearColor(GLContext* c, GLParam* p) {
  c->clear_color = gl_V4_New(p[1].f, p[2].f, p[3].f, p[4].f);
}

// Recorded only: the depth buffer always clears to 0, the farthest depth.
void glopClearDepth(GLContext* c, GLParam* p) { c->clear_depth = p[1].f; }

namespace {

// A clear-colour component as a 16-bit value whose top bits form the pixel. Clamped
// first (NaN to 0) so that the conversion to int is always defined; 0.5 gives 32767.
int clear_component(float f) { return static_cast<int>(gl_clamp01(f) * 65535.0f); }

}  // namespace

void glopClear(GLContext* c, GLParam* p) {
  const int mask = p[1].i;
  const int r = clear_component(c->clear_color.v[0]);
  const int g = clear_component(c->clear_color.v[1]);
  const int b = clear_component(c->clear_color.v[2]);
  // Alpha is not stored; other mask bits are ignored.
  ZB_clear(c->zb, mask & GL_DEPTH_BUFFER_BIT, 0, mask & GL_COLOR_BUFFER_BIT, r, g, b);
}
