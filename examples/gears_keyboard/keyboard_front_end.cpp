/*
 * Runs the keyboard front end. It sets SDL's video mode, opens the shared screen, then loops over
 * turns of begin, events and finish until `running` drops. It closes the screen only on a normal
 * end.
 */
#include "keyboard_front_end.h"

#include <cstdio>

#include "gears.h"
#include "keyboard_sdl_input.h"

int gears_keyboard_run(const KeyboardWindow& window, int argc, char** argv) {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    std::fputs("ERROR: cannot initialize SDL video.\n", stderr);
    return 1;
  }
  // Always 32 bits asked; the surface's actual depth decides the copy.
  SDL_Surface* surface = SDL_SetVideoMode(window.width, window.height, 32, window.video_flags);
  if (surface == nullptr) {
    std::fputs("ERROR: Video mode set failed.\n", stderr);
    return 1;
  }

  GearsScreen screen{};
  // With no arguments there is no argv[0], so the title is empty.
  const char* title = argc > 0 ? argv[0] : "";
  if (const int status = gears_screen_open(screen, surface, title, window.width, window.height);
      status != 0) {
    return status;
  }

  int running = 1;
  // The angles are the scene's globals; `running` lives here and is cleared only by the input.
  const ViewControl control{view_rotx, view_roty, running};
  do {
    // This return skips gears_screen_close, so SDL is left initialised.
    if (gears_keyboard_turn(screen, control, SDL_PollEvent) != 0) return 1;
  } while (running != 0);

  gears_screen_close(screen);
  return 0;
}

// The order matters: the clock first, then the events, then drawing.
int gears_keyboard_turn(GearsScreen& screen, const ViewControl& control, SdlEventSource events) {
  gears_screen_begin_turn(screen);
  keyboard_take_events(control, events);
  return gears_screen_finish_turn(screen);
}
