/*
 * Applies the button word to the shared view angles, then draws and copies one frame per call.
 */
#include "gp2x_gears_turn.h"

#include "button_word.h"
#include "gears.h"
#include "gears_frame.h"

void gears_turn_view(std::uint32_t buttons) {
  // These are the scene's global angles from gears.h, kept from one turn to the next.
  if (buttons & kButtonUp) view_rotx += kViewStep;
  if (buttons & kButtonDown) view_rotx -= kViewStep;
  if (buttons & kButtonLeft) view_roty += kViewStep;
  if (buttons & kButtonRight) view_roty -= kViewStep;
}

bool gp2x_gears_turn(ZBuffer* frame, std::uint32_t buttons, void* screen) {
  gears_turn_view(buttons);
  gears_draw_frame();
  ZB_copyFrameBuffer(frame, screen, 640);
  // The end test comes after the copy, so the last frame is shown.
  return (buttons & kButtonEnd) == 0;
}
