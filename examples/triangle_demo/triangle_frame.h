// What the spinning triangle does with the renderer: the set-up of its 320 x 240
// frame and the drawing of each turn. No SDL here.
#ifndef VEXA_EXAMPLES_TRIANGLE_FRAME_H
#define VEXA_EXAMPLES_TRIANGLE_FRAME_H

#include <zbuffer.h>

#include <cstdint>

inline constexpr int kTriangleWidth = 320;
inline constexpr int kTriangleHeight = 240;

// Opens the frame in output mode `mode`, initialises the renderer on it, sets the
// viewport to the whole frame and the clear colour to black; nothing is enabled.
// When the frame cannot be opened, writes "ERROR: cannot open the frame.\n" to
// standard error and returns NULL; the program then ends with status 1.
ZBuffer* triangle_open_frame(int mode);

// The turn in degrees at clock reading `ticks` (milliseconds since SDL started):
// 100 degrees a second of clock time, whatever the frame rate.
float triangle_angle(std::uint32_t ticks);

// One turn's drawing: clear colour and depth, the projection and model-view matrices
// anew, then the red, green and blue triangle turned by `angle` degrees about the
// screen's vertical axis.
void triangle_draw_frame(float angle);

#endif
