// gears: the gears scene on the console's 320 x 240 screen through SDL, turned by the
// console's buttons (SDL joystick buttons), ended by button 9 or Tab. At the end it
// hands the console back to its menu program.
#include <SDL.h>

#include <cstdio>

#include "gears.h"
#include "gp2x_menu.h"
#include "joystick_sdl_input.h"
#include "sdl_screen.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;

}  // namespace

int main(int argc, char** argv) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) < 0) {
    std::fputs("ERROR: cannot initialize SDL video.\n", stderr);
    return 1;
  }
  // No handle is kept: the buttons arrive as events. Without a joystick SDL keeps an
  // error text, which the check after the first frame prints.
  SDL_JoystickOpen(0);

  SDL_Surface* surface = SDL_SetVideoMode(kWidth, kHeight, 16, SDL_HWSURFACE);
  if (surface == nullptr) {
    std::fputs("ERROR: Video mode set failed.\n", stderr);
    return 1;
  }

  GearsScreen screen{};
  const char* title = argc > 0 ? argv[0] : "";
  if (const int status = gears_screen_open(screen, surface, title, kWidth, kHeight);
      status != 0) {
    return status;  // failures never start the menu program
  }

  JoystickInput input;
  do {
    gears_screen_begin_turn(screen);
    joystick_input_turn(input, view_rotx, view_roty, SDL_PollEvent);
    // A turn that ended the loop is still drawn, shown and reported.
    if (gears_screen_finish_turn(screen) != 0) return 1;
  } while (input.running != 0);

  gears_screen_close(screen);
  gp2x_start_menu();
  return 0;
}
