/*
 * Copies a 16-bit frame row by row between buffers whose row strides differ.
 */
#include "blit_rows.h"

#include <cstddef>
#include <cstring>

void blitRows(const ZBuffer* frame, void* destination, int pitch) {
  const auto* source = reinterpret_cast<const unsigned char*>(frame->pbuf);
  auto* target = static_cast<unsigned char*>(destination);
  // Two bytes per pixel: a frame 320 wide copies 640 bytes a row.
  const size_t row_bytes = static_cast<size_t>(frame->xsize) * 2;
  for (int y = 0; y < frame->ysize; y++) {
    // The offsets are computed in ptrdiff_t, so y times the stride is not limited to int.
    std::memcpy(target + static_cast<ptrdiff_t>(y) * pitch,
                source + static_cast<ptrdiff_t>(y) * frame->linesize, row_bytes);
  }
}
