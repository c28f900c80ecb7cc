// The frame: opening, resizing and closing it, clearing it, and copying it out to
// display memory as 16-bit, 32-bit or 24-bit pixels.
#include <zbuffer.h>

#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "vx_assert.h"
#include "zpixel.h"
#include "zwide.h"

// Other modules (and programs) read these records directly.
static_assert(sizeof(PIXEL) == 2);
static_assert(sizeof(ZBufferPoint) == 40);
static_assert(offsetof(ZBufferPoint, z) == 8 && offsetof(ZBufferPoint, r) == 20 &&
              offsetof(ZBufferPoint, sz) == 32 && offsetof(ZBufferPoint, tz) == 36);
static_assert(offsetof(ZBuffer, linesize) == 8 && offsetof(ZBuffer, mode) == 12);

namespace {

// Sizes below 2^15 keep the rasterizer's 16.16 coordinates and every buffer size in int:
// 32767 * 32767 * 2 and 32767 * 65536 are both below 2^31.
constexpr int kMaxSize = 32767;

bool size_ok(int size) { return size >= 0 && size <= kMaxSize; }

unsigned char* bytes(void* p) { return static_cast<unsigned char*>(p); }

// Allocates the depth buffer and, unless the caller gives one, the pixel buffer of a frame
// whose sizes are already stored. Returns false, with nothing allocated, on failure.
bool allocate_buffers(ZBuffer* zb, void* frame_buffer) {
  zb->zbuf = static_cast<unsigned short*>(gl_malloc(zb->xsize * zb->ysize * 2));
  if (zb->zbuf == nullptr) return false;
  if (frame_buffer != nullptr) {
    zb->pbuf = static_cast<PIXEL*>(frame_buffer);
    zb->frame_buffer_allocated = 0;
    return true;
  }
  zb->pbuf = static_cast<PIXEL*>(gl_malloc(zb->ysize * zb->linesize));
  if (zb->pbuf == nullptr) {
    gl_free(zb->zbuf);
    zb->zbuf = nullptr;
    return false;
  }
  zb->frame_buffer_allocated = 1;
  return true;
}

using vexa::wide::load_pair;
using vexa::wide::store32;
using vexa::wide::to_xrgb;
using vexa::wide::Xrgb;

// One group of four pixels as twelve bytes: each pixel's 0x00RRGGBB without its top byte,
// in the machine's own byte order, so that a 24-bit display reads the same colours as a
// 32-bit one does from mode 3.
void put_group_rgb24(const PIXEL* src, unsigned char* dst) {
  const Xrgb a = to_xrgb(load_pair(src));
  const Xrgb b = to_xrgb(load_pair(src + 2));
  if constexpr (std::endian::native == std::endian::little) {
    store32(dst, a.first | (a.second << 24));           // B0 G0 R0 B1
    store32(dst + 4, (a.second >> 8) | (b.first << 16));  // G1 R1 B2 G2
    store32(dst + 8, (b.first >> 16) | (b.second << 8));  // R2 B3 G3 R3
  } else {
    store32(dst, (a.first << 8) | (a.second >> 16));      // R0 G0 B0 R1
    store32(dst + 4, (a.second << 16) | (b.first >> 8));  // G1 B1 R2 G2
    store32(dst + 8, (b.first << 24) | b.second);         // B2 R3 G3 B3
  }
}

// The pixel row y of the frame.
const PIXEL* pixel_row(const ZBuffer* zb, int y) {
  return reinterpret_cast<const PIXEL*>(reinterpret_cast<const unsigned char*>(zb->pbuf) +
                                        static_cast<ptrdiff_t>(y) * zb->linesize);
}

// Converts the frame row by row in groups of four pixels; a width that is not a multiple
// of 4 leaves the last pixels of each row out (and a width below 4 converts nothing).
void convert_frame_rgb24(const ZBuffer* zb, unsigned char* dst, ptrdiff_t dst_pitch) {
  const int groups = zb->xsize >> 2;
  for (int y = 0; y < zb->ysize; ++y) {
    const PIXEL* src = pixel_row(zb, y);
    unsigned char* out = dst + y * dst_pitch;
    for (int i = 0; i < groups; ++i) put_group_rgb24(src + 4 * i, out + 12 * i);
  }
}
void convert_frame_xrgb32(const ZBuffer* zb, unsigned char* dst, ptrdiff_t dst_pitch) {
  const int groups = zb->xsize >> 2;
  // Rows without a gap between them, on either side, are one run of groups.
  if (zb->ysize > 0 && 4 * groups == zb->xsize && zb->linesize == 2 * zb->xsize && dst_pitch == 16 * groups &&
      groups <= INT_MAX / zb->ysize) {
    vexa::wide::xrgb32_groups<vexa::wide::kVector>(zb->pbuf, dst, groups * zb->ysize);
    return;
  }
  for (int y = 0; y < zb->ysize; ++y)
    vexa::wide::xrgb32_groups<vexa::wide::kVector>(pixel_row(zb, y), dst + y * dst_pitch, groups);
}

// Copies the 16-bit rows as they are, destination rows dst_pitch bytes apart.
void copy_frame_565(const ZBuffer* zb, unsigned char* dst, ptrdiff_t dst_pitch) {
  const unsigned char* src = reinterpret_cast<const unsigned char*>(zb->pbuf);
  const size_t row_bytes = static_cast<size_t>(zb->xsize) * 2;
  for (int y = 0; y < zb->ysize; ++y)
    std::memcpy(dst + y * dst_pitch, src + static_cast<ptrdiff_t>(y) * zb->linesize, row_bytes);
}

}  // namespace

ZBuffer* ZB_open(int xsize, int ysize, int mode, int /*nb_colors*/,
                 unsigned char* /*color_indexes*/, int* /*color_table*/, void* frame_buffer) {
  if (!size_ok(xsize) || !size_ok(ysize)) return nullptr;
  auto* zb = static_cast<ZBuffer*>(gl_malloc(sizeof(ZBuffer)));
  if (zb == nullptr) return nullptr;
  zb->xsize = xsize;
  zb->ysize = ysize;
  zb->mode = mode;
  zb->linesize = (2 * xsize + 3) & ~3;  // rows start on 4-byte boundaries
  if (mode != ZB_PIXEL_565 && mode != ZB_PIXEL_XRGB32 && mode != ZB_PIXEL_RGB24) {
    gl_free(zb);
    return nullptr;
  }
  zb->nb_colors = 0;
  zb->dctable = nullptr;
  zb->ctable = nullptr;
  if (!allocate_buffers(zb, frame_buffer)) {
    gl_free(zb);
    return nullptr;
  }
  zb->current_texture = nullptr;
  return zb;
}

void ZB_close(ZBuffer* zb) {
  if (zb->frame_buffer_allocated) gl_free(zb->pbuf);
  gl_free(zb->zbuf);
  gl_free(zb);
}

// A size out of range or a failed allocation leaves an empty frame (0 x 0, no buffers),
// which clears and copies nothing, rather than sizes that its buffers do not have.
void ZB_resize(ZBuffer* zb, void* frame_buffer, int xsize, int ysize) {
  xsize &= ~3;
  gl_free(zb->zbuf);
  if (zb->frame_buffer_allocated) gl_free(zb->pbuf);
  zb->zbuf = nullptr;
  zb->pbuf = nullptr;
  zb->frame_buffer_allocated = 0;
  zb->xsize = xsize;
  zb->ysize = ysize;
  zb->linesize = 2 * xsize;
  if (size_ok(xsize) && size_ok(ysize) && allocate_buffers(zb, frame_buffer)) return;
  zb->xsize = 0;
  zb->ysize = 0;
  zb->linesize = 0;
}

void ZB_clear(ZBuffer* zb, int clear_z, int z, int clear_color, int r, int g, int b) {
  if (clear_z) memset_s(zb->zbuf, z, zb->xsize * zb->ysize);
  if (clear_color) {
    const PIXEL color = zb_rgb_to_pixel(r, g, b);
    unsigned char* row = bytes(zb->pbuf);
    // Rows without a gap between them are one run of cells: the same bytes in one fill.
    if (zb->linesize == 2 * zb->xsize) {
      memset_s(row, color, zb->xsize * zb->ysize);
      return;
    }
    for (int y = 0; y < zb->ysize; ++y)
      memset_s(row + static_cast<ptrdiff_t>(y) * zb->linesize, color, zb->xsize);
  }
}

void ZB_copyFrameBuffer(ZBuffer* zb, void* buf, int linesize) {
  // linesize counts the destination's pixels times two, whatever its depth.
  const ptrdiff_t pixels = linesize >> 1;
  switch (zb->mode) {
    case ZB_PIXEL_565:
      copy_frame_565(zb, bytes(buf), linesize);
      break;
    case ZB_PIXEL_XRGB32:
      convert_frame_xrgb32(zb, bytes(buf), pixels * 4);
      break;
    case ZB_PIXEL_RGB24:
      convert_frame_rgb24(zb, bytes(buf), pixels * 3);
      break;
    default:
      vx_assert(0);  // an unknown mode: the destination's size is unknown too
  }
}

void ZB_copyBufferFixedPitch(ZBuffer* zb, void* buf) { copy_frame_565(zb, bytes(buf), 320); }

// The fills write whole 32-bit words (two 16-bit cells each), or wider ones, wherever
// the address allows: the buffers may be only 2-byte (or, given by a caller, 1-byte)
// aligned, and the ends are written a cell at a time.
void memset_s(void* adr, int val, int count) {
  if (count <= 0) return;
  const uint16_t cell = static_cast<uint16_t>(val);
  unsigned char* p = bytes(adr);
  if (reinterpret_cast<uintptr_t>(p) & 1) {
    for (int i = count; i > 0; --i, p += 2) std::memcpy(p, &cell, 2);
    return;
  }
  vexa::wide::fill_cells<vexa::wide::kVector>(p, cell, static_cast<size_t>(count));
}

void memset_l(void* adr, int val, int count) {
  if (count <= 0) return;
  const uint32_t word = static_cast<uint32_t>(val);
  unsigned char* p = bytes(adr);
  if (reinterpret_cast<uintptr_t>(p) & 3) {
    for (int i = count; i > 0; --i, p += 4) std::memcpy(p, &word, 4);
    return;
  }
  vexa::wide::fill_words<vexa::wide::kVector>(p, word, static_cast<size_t>(count));
}

// Exactly count pixels of three bytes each: whole groups of four, then the rest.
void memset_RGB24(void* adr, int r, int v, int b, long count) {
  if (count <= 0) return;
  const auto R = static_cast<unsigned char>(r), G = static_cast<unsigned char>(v),
             B = static_cast<unsigned char>(b);
  const unsigned char group[12] = {R, G, B, R, G, B, R, G, B, R, G, B};
  unsigned char* p = bytes(adr);
  for (long i = count >> 2; i > 0; --i, p += sizeof group) std::memcpy(p, group, sizeof group);
  std::memcpy(p, group, static_cast<size_t>(count & 3) * 3);
}
