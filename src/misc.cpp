// State commands that decide how later primitives are drawn: viewport, capabilities,
// shade model, culling, front face, polygon modes, hints and polygon offset. They only
// record values; glBegin derives what it needs from them.
#include <climits>
#include <cstdint>

#include "zgl.h"

namespace {

// An edge for the resize hook, which takes ints. An edge beyond int's range can
// belong to no viewport inside a frame, and its saturated value fails the same checks.
int edge_for_hook(int64_t e) {
  if (e > INT_MAX) return INT_MAX;
  if (e < INT_MIN) return INT_MIN;
  return static_cast<int>(e);
}

void set_bit(int& bits, int bit, int on) {
  if (on)
    bits |= bit;
  else
    bits &= ~bit;
}

}  // namespace

void glopViewport(GLContext* c, GLParam* p) {
  const int x = p[1].i;
  const int y = p[2].i;
  const int width = p[3].i;
  const int height = p[4].i;

  GLViewport& vp = c->viewport;
  if (x == vp.xmin && y == vp.ymin && width == vp.xsize && height == vp.ysize) return;

  // The edges in 64 bits: x + width can overflow int.
  int64_t right = int64_t{x} + width;
  int64_t bottom = int64_t{y} + height;
  if (c->gl_resize_viewport) {
    int xsize_req = edge_for_hook(right);
    int ysize_req = edge_for_hook(bottom);
    if (c->gl_resize_viewport(c, &xsize_req, &ysize_req) != 0)
      gl_fatal_error("glViewport: error while resizing display");
    right = xsize_req;
    bottom = ysize_req;
  }

  const int64_t w = right - x;
  const int64_t h = bottom - y;
  if (w < 1 || h < 1) gl_fatal_error("glViewport: size too small");

  // The rasterizers write wherever the mapped points fall, so the viewport must lie
  // inside the frame (read after the hook, which may have resized it).
  const ZBuffer* zb = c->zb;
  if (x < 0 || y < 0 || x + w > zb->xsize || y + h > zb->ysize)
    gl_fatal_error("glViewport: viewport %d %d %lld %lld does not lie inside the %dx%d frame", x,
                   y, static_cast<long long>(w), static_cast<long long>(h), zb->xsize,
                   zb->ysize);

  // Both now lie in 1..frame size.
  const int wi = static_cast<int>(w);
  const int hi = static_cast<int>(h);
  vxa_trace("glViewport: %d %d %d %d\n", x, y, wi, hi);
  vp.updated = 1;
  vp.xmin = x;
  vp.ymin = y;
  vp.xsize = wi;
  vp.ysize = hi;
}

void glopEnableDisable(GLContext* c, GLParam* p) {
  const int code = p[1].i;
  const int v = p[2].i;  // stored as given: any non-zero value counts as on
  switch (code) {
    case GL_CULL_FACE: c->cull_face_enabled = v; break;
    case GL_LIGHTING: c->lighting_enabled = v; break;
    case GL_COLOR_MATERIAL: c->color_material_enabled = v; break;
    case GL_DEPTH_TEST: c->depth_test = v; break;
    case GL_NORMALIZE: c->normalize_enabled = v; break;
    case GL_TEXTURE_2D: c->texture_2d_enabled = v; break;
    case GL_POLYGON_OFFSET_FILL: set_bit(c->offset_states, TGL_OFFSET_FILL, v); break;
    case GL_POLYGON_OFFSET_LINE: set_bit(c->offset_states, TGL_OFFSET_LINE, v); break;
    case GL_POLYGON_OFFSET_POINT: set_bit(c->offset_states, TGL_OFFSET_POINT, v); break;
    default:
      // All 16 lights, although the public header names only the first eight.
      if (code >= GL_LIGHT0 && code < GL_LIGHT0 + MAX_LIGHTS)
        gl_enable_disable_light(c, code - GL_LIGHT0, v);
      break;  // any other capability is ignored
  }
}

void glopShadeModel(GLContext* c, GLParam* p) { c->current_shade_model = p[1].i; }

void glopCullFace(GLContext* c, GLParam* p) { c->current_cull_face = p[1].i; }

// Cell 1 is already 0 (counter-clockwise) or 1 (clockwise).
void glopFrontFace(GLContext* c, GLParam* p) { c->current_front_face = p[1].i; }

void glopPolygonMode(GLContext* c, GLParam* p) {
  const int face = p[1].i;
  const int mode = p[2].i;
  switch (face) {
    case GL_BACK: c->polygon_mode_back = mode; break;
    case GL_FRONT: c->polygon_mode_front = mode; break;
    case GL_FRONT_AND_BACK:
      c->polygon_mode_front = mode;
      c->polygon_mode_back = mode;
      break;
    default: vx_assert(0);
  }
}

void glopHint(GLContext*, GLParam*) {}  // every hint is ignored

// Recorded only: no drawing path applies a polygon offset.
void glopPolygonOffset(GLContext* c, GLParam* p) {
  c->offset_factor = p[1].f;
  c->offset_units = p[2].f;
}
