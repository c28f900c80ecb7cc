// Copying a finished frame into an SDL display surface, shared by every SDL demo
// program: the surface is locked around the copy when SDL requires it.
#ifndef VEXA_EXAMPLES_SURFACE_COPY_H
#define VEXA_EXAMPLES_SURFACE_COPY_H

#include <SDL.h>
#include <zbuffer.h>

// Copies `frame` into the surface's pixels with the frame copy's line length
// `linesize`. Returns 0, or the exit status 1 after writing "SDL ERROR: Can't lock
// screen: ..." to standard error when the lock fails; the program then ends at once.
int copy_frame_to_surface(SDL_Surface* surface, ZBuffer* frame, int linesize);

#endif
