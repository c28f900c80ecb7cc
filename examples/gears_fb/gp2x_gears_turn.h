// One turn of the loop of the console gears front ends (gears_fb, gears_minimal), once
// the button word is read: turn the view, draw, copy the frame onto the screen.
#ifndef VEXA_EXAMPLES_GP2X_GEARS_TURN_H
#define VEXA_EXAMPLES_GP2X_GEARS_TURN_H

#include <zbuffer.h>

#include <cstdint>

// Up and down turn view_rotx, left and right view_roty, 5 degrees a turn each; opposite
// directions together cancel out. The angles are not wrapped.
void gears_turn_view(std::uint32_t buttons);

// Turns the view, draws the frame and copies it to `screen` (320 x 240 16-bit pixels,
// rows 640 bytes apart). Returns false when `buttons` ends the loop (button 9); that
// turn's frame is still drawn and copied.
bool gp2x_gears_turn(ZBuffer* frame, std::uint32_t buttons, void* screen);

#endif
