/*
 * Builds the shared SDL screen on a surface and runs each turn. Open must succeed before any other
 * call. Begin-turn starts the clock's turn, finish-turn draws, copies, flips and reports, and
 * close ends the frame and SDL.
 */
#include "sdl_screen.h"

#include <cstdio>

#include "gears_frame.h"
#include "output_mode.h"
#include "surface_copy.h"

int gears_screen_open(GearsScreen& screen, SDL_Surface* surface, const char* title, int width,
                      int height) {
  SDL_ShowCursor(0);
  SDL_WM_SetCaption(title, nullptr);

  const OutputMode out = gears_output_mode(surface->format->BitsPerPixel, surface->pitch);
  if (out.mode == 0) {
    if (out.error != nullptr) std::fputs(out.error, stderr);
    return 1;
  }
  ZBuffer* frame = gears_open_frame(width, height, out.mode);
  // SDL stays initialised here as well, and `screen` is left as it was.
  if (frame == nullptr) return 1;  // already reported

  // `screen` is written only here, once both the output mode and the frame exist.
  screen = {surface, frame, out.linesize, frame_clock_start(SDL_GetTicks())};
  return 0;
}

void gears_screen_begin_turn(GearsScreen& screen) {
  frame_clock_turn(screen.clock, SDL_GetTicks());
}

int gears_screen_finish_turn(GearsScreen& screen) {
  gears_draw_frame();

  // A failed lock skips the flip and the frame-rate report for this turn.
  if (copy_frame_to_surface(screen.surface, screen.frame, screen.linesize) != 0) return 1;
  SDL_Flip(screen.surface);

  // SDL keeps its last error text; show it once and go on.
  const char* error = SDL_GetError();
  if (error[0] != '\0') {
    std::fprintf(stderr, "SDL ERROR: \"%s\"\n", error);
    SDL_ClearError();
  }

  report_frame_rate_if_due(stdout, screen.clock);
  return 0;
}

void gears_screen_close(GearsScreen& screen) {
  print_frame_rate(stdout, screen.clock);
  ZB_close(screen.frame);
  screen.frame = nullptr;
  // The video subsystem is shut only if it is still up; SDL_Quit then ends the rest.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}
