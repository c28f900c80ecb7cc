// Points and lines, drawn straight into the frame; nothing here clips.
#include "zline.h"

#include <utility>

using namespace vexa::line;

void ZB_plot(ZBuffer* zb, ZBufferPoint* p) {
  PIXEL* pp = reinterpret_cast<PIXEL*>(reinterpret_cast<unsigned char*>(zb->pbuf) +
                                       p->y * zb->linesize) + p->x;
  uint16_t* pz = zb->zbuf + p->y * zb->xsize + p->x;
  put_pixel<true>(pp, pz, p->z, zb_rgb_to_pixel(p->r, p->g, p->b));
}

namespace {

// Lines are drawn downward, horizontal ones to the right; equal colours at both ends
// need no per-pixel colour work.
template <bool kDepth>
void line(ZBuffer* zb, const ZBufferPoint* p1, const ZBufferPoint* p2) {
  const PIXEL c1 = zb_rgb_to_pixel(p1->r, p1->g, p1->b);
  const PIXEL c2 = zb_rgb_to_pixel(p2->r, p2->g, p2->b);
  if (p2->y < p1->y || (p2->y == p1->y && p2->x < p1->x)) std::swap(p1, p2);
  if (c1 == c2)
    draw_line<kDepth, false>(zb, *p1, *p2, c1);
  else
    draw_line<kDepth, true>(zb, *p1, *p2, 0);
}

}  // namespace

void ZB_line_z(ZBuffer* zb, ZBufferPoint* p1, ZBufferPoint* p2) { line<true>(zb, p1, p2); }

void ZB_line(ZBuffer* zb, ZBufferPoint* p1, ZBufferPoint* p2) { line<false>(zb, p1, p2); }
