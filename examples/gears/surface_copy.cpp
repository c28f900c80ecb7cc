/*
 * Copies the frame into an SDL surface, with a lock held around the copy only when SDL asks for
 * one.
 */
#include "surface_copy.h"

#include <cstdio>

int copy_frame_to_surface(SDL_Surface* surface, ZBuffer* frame, int linesize) {
  const bool must_lock = SDL_MUSTLOCK(surface);
  if (must_lock && SDL_LockSurface(surface) < 0) {
    std::fprintf(stderr, "SDL ERROR: Can't lock screen: %s\n", SDL_GetError());
    return 1;
  }
  ZB_copyFrameBuffer(frame, surface->pixels, linesize);
  // The unlock is paired with the lock above and happens only if it was taken.
  if (must_lock) SDL_UnlockSurface(surface);
  return 0;
}
