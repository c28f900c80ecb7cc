// triangle_demo: a red, green and blue triangle spinning at 100 degrees a second, the
// measured frame rate in the window title; Escape or the window's close event ends
// it. SDL 1.2, 320 x 240.
#include <SDL.h>

#include <cstdio>

#include "output_mode.h"
#include "surface_copy.h"
#include "triangle_frame.h"
#include "triangle_title.h"

namespace {

// Only Escape and the quit event (the close button, or an interrupt or termination
// signal) end the program; every other key, and every key release, does nothing.
bool ends_program(const SDL_Event& event) {
  return event.type == SDL_QUIT ||
         (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE);
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    std::fputs("ERROR: cannot initialize SDL video.\n", stderr);
    return 1;
  }
  // Always 32 bits asked; the surface's actual depth decides the copy.
  SDL_Surface* surface = SDL_SetVideoMode(kTriangleWidth, kTriangleHeight, 32, SDL_HWSURFACE);
  if (surface == nullptr) {
    std::fputs("ERROR: Video mode set failed.\n", stderr);
    return 1;
  }
  const OutputMode out = gears_output_mode(surface->format->BitsPerPixel, surface->pitch);
  if (out.mode == 0) {
    if (out.error != nullptr) std::fputs(out.error, stderr);
    return 1;
  }
  ZBuffer* frame = triangle_open_frame(out.mode);
  if (frame == nullptr) return 1;  // already reported

  TriangleTitle title = triangle_title_start(SDL_GetTicks());
  bool running = true;
  while (running) {
    const Uint32 now = SDL_GetTicks();
    if (triangle_title_turn(title, now)) SDL_WM_SetCaption(title.text, nullptr);
    triangle_draw_frame(triangle_angle(now));
    if (copy_frame_to_surface(surface, frame, out.linesize) != 0) return 1;
    SDL_Flip(surface);
    // After the frame is shown: the turn in which Escape arrives is drawn completely.
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (ends_program(event)) running = false;
    }
  }

  ZB_close(frame);
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
  return 0;
}
