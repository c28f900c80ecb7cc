// The four triangle fillers: one scan conversion, specialised per filler at compile time.
#include "ztriangle.h"

using namespace vexa::tri;

// Only the pointer is stored in zb and the pixels are not copied, so the caller's buffer must stay
// valid for as long as zb refers to it.
void ZB_setTexture(ZBuffer* zb, PIXEL* texture) { zb->current_texture = texture; }

// Flat filling goes through its own fill_flat rather than through a fill_triangle instantiation.
void ZB_fillTriangleFlat(ZBuffer* zb, ZBufferPoint* p0, ZBufferPoint* p1, ZBufferPoint* p2) {
  fill_flat(zb, p0, p1, p2);
}

void ZB_fillTriangleSmooth(ZBuffer* zb, ZBufferPoint* p0, ZBufferPoint* p1, ZBufferPoint* p2) {
  // The tag type Smooth, Mapping or MappingPerspective selects which fill_triangle instantiation
  // runs, and the three points are passed on unchanged.
  fill_triangle<Smooth>(zb, p0, p1, p2);
}

void ZB_fillTriangleMapping(ZBuffer* zb, ZBufferPoint* p0, ZBufferPoint* p1, ZBufferPoint* p2) {
  fill_triangle<Mapping>(zb, p0, p1, p2);
}

void ZB_fillTriangleMappingPerspective(ZBuffer* zb, ZBufferPoint* p0, ZBufferPoint* p1,
                                       ZBufferPoint* p2) {
  fill_triangle<MappingPerspective>(zb, p0, p1, p2);
}
