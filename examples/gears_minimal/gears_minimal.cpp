// gears_minimal: the gears through the GP2X minimal library, on the frame buffer that
// the library keeps on display, turned by the library's button word. Button 9 ends
// the loop; the library's exit handler then blanks the screen, puts the display back
// and starts the console's menu program.
#include <gp2x_minimal.h>

#include <cstdint>
#include <cstdlib>

#include "blit_rows.h"
#include "gears_frame.h"
#include "gp2x_gears_turn.h"

// The library's sound thread calls this only while sound plays, and this program
// never lets it play.
extern "C" void fillAudio(void* /*data*/, int16_t* /*stream*/, int /*length*/) {}

int main() {
  // timer 1000 Hz; 16-bit display; sound 11025 Hz, 16 bits, stereo, 1/60 s buffer;
  // text on a solid background
  minimal_start(1000, 16, 11025, 16, 1, 60, 1);
  std::atexit(minimal_exit);

  ZBuffer* frame = gears_open_frame(320, 240, ZB_PIXEL_565);
  if (frame == nullptr) return 1;  // the reason is on standard error

  // unpaced; entry 2 is the buffer on display
  while (gp2x_gears_turn(frame, minimal_buttons(), minimal_frames[2])) {
  }

  ZB_close(frame);
  return 0;  // the exit handler takes over
}
