/*
 * Sets the gears' shared view globals, draws one frame, then copies it into a 320 x 240 screen
 * buffer.
 */
#include "gp2x_screen.h"

#include "gears.h"
#include "gears_frame.h"

Screen gears_screen(ZBuffer* frame, float rotx, float roty, float angle_before) {
  view_rotx = rotx;
  view_roty = roty;
  angle = angle_before;
  gears_draw_frame();
  Screen screen(kScreenBytes);
  // Rows are copied 640 bytes apart, two bytes per 5-6-5 pixel.
  ZB_copyFrameBuffer(frame, screen.data(), kScreenWidth * 2);
  return screen;
}
