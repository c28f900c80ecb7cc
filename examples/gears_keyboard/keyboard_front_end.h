// The keyboard front end of the gears scene on SDL 1.2, shared by the 320 x 240
// program (entry `main`) and the 640 x 480 Windows program (entry `SDL_main`).
#ifndef VEXA_EXAMPLES_KEYBOARD_FRONT_END_H
#define VEXA_EXAMPLES_KEYBOARD_FRONT_END_H

#include <SDL.h>

#include "keyboard_input.h"
#include "sdl_event_source.h"
#include "sdl_screen.h"

struct KeyboardWindow {
  int width;
  int height;
  Uint32 video_flags;  // SDL_SWSURFACE or SDL_HWSURFACE
};

// Runs the program: SDL's video, the frame, the loop until Escape, q or the quit
// event, the shut-down. argv[0] becomes the window title. Returns 0, or 1 after a
// failure reported on standard error.
int gears_keyboard_run(const KeyboardWindow& window, int argc, char** argv);

// One turn of the program's loop (SDL_PollEvent is its event source there): every
// pending event is acted on first, so the frame drawn and shown in this turn has the
// view they give. A turn whose events end the loop is still drawn and shown; the loop
// then stops, as control.running says. Returns 0, or the exit status 1 when the frame
// could not be shown (reported on standard error).
int gears_keyboard_turn(GearsScreen& screen, const ViewControl& control, SdlEventSource events);

#endif
