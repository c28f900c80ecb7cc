// The console front ends' screen as the tests see it (a stand-in /dev/fb0): 320 x 240
// 16-bit 5-6-5 pixels, rows 640 bytes apart, and the gears frame that it should hold.
#ifndef VEXA_TESTS_GP2X_SCREEN_H
#define VEXA_TESTS_GP2X_SCREEN_H

#include <zbuffer.h>

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 240;
inline constexpr std::size_t kScreenBytes = kScreenWidth * kScreenHeight * 2;

using Screen = std::vector<std::uint8_t>;

// One frame of the gears, drawn into `frame` (set up by gears_open_frame) at the view
// angles (rotx, roty) with `angle` at `angle_before` until the frame's draw advances
// it, and copied as a front end copies it onto the screen.
Screen gears_screen(ZBuffer* frame, float rotx, float roty, float angle_before);

#endif
