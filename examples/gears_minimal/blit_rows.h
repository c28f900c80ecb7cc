// A plain row-by-row copy of a frame, kept beside the frame copy that gears_minimal's
// loop uses (ZB_copyFrameBuffer); nothing in the program calls it.
#ifndef VEXA_EXAMPLES_BLIT_ROWS_H
#define VEXA_EXAMPLES_BLIT_ROWS_H

#include <zbuffer.h>

// For each of the frame's ysize rows, xsize 16-bit pixels from the frame's pixel buffer
// (rows linesize bytes apart) to `destination` (rows `pitch` bytes apart). A frame of
// no rows copies nothing.
void blitRows(const ZBuffer* frame, void* destination, int pitch);

#endif
