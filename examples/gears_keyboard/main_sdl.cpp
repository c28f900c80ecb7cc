// gears_sdl: the keyboard front end on the console's 320 x 240 screen.
#include "keyboard_front_end.h"

int main(int argc, char** argv) {
  return gears_keyboard_run({320, 240, SDL_HWSURFACE}, argc, argv);
}
