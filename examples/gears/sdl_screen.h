// The part of the SDL gears front ends that is the same for all of them: from a
// display surface to a running frame, the drawing and presenting of each loop turn
// with its error and frame-rate reports, and the shut-down. The front ends keep only
// their start-up of SDL and their input.
#ifndef VEXA_EXAMPLES_SDL_SCREEN_H
#define VEXA_EXAMPLES_SDL_SCREEN_H

#include <SDL.h>
#include <zbuffer.h>

#include "frame_rate.h"

struct GearsScreen {
  SDL_Surface* surface;
  ZBuffer* frame;
  int linesize;  // what ZB_copyFrameBuffer takes for this surface
  FrameClock clock;
};

// After the video mode is set: hides the cursor, sets the window title, chooses the
// output mode from the surface's depth and sets up the renderer on a width x height
// frame. Returns 0, or the exit status 1 after writing the reason (if any) to
// standard error; SDL stays initialised then.
int gears_screen_open(GearsScreen& screen, SDL_Surface* surface, const char* title, int width,
                      int height);

// The top of a loop turn: counts it and takes the time.
void gears_screen_begin_turn(GearsScreen& screen);

// The rest of a turn, after the input: draws, copies the frame into the surface
// (locked when SDL requires it), flips, reports SDL's error text and, when due, the
// frame rate. Returns 0, or the exit status 1 when the surface could not be locked
// (reported on standard error); the front end then ends at once.
int gears_screen_finish_turn(GearsScreen& screen);

// After the loop: the last frame-rate line, the frame closed, SDL shut down.
void gears_screen_close(GearsScreen& screen);

#endif
