// gears_win: the keyboard front end in a 640 x 480 window. SDL's main wrapper calls
// SDL_main with standard output and error going to "stdout.txt" and "stderr.txt" in
// the program's folder, and ends the process with SDL_main's result.
#include "keyboard_front_end.h"

extern "C" int SDL_main(int argc, char** argv) {
  return gears_keyboard_run({640, 480, SDL_SWSURFACE}, argc, argv);
}
