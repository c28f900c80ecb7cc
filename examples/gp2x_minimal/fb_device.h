// A frame-buffer device as the library uses it, through the kernel's frame-buffer
// requests only: its settings kept, 320 x 240 at 16 bits per pixel set and checked, its
// memory mapped; at the end everything put back.
#ifndef VEXA_GP2X_FB_DEVICE_H
#define VEXA_GP2X_FB_DEVICE_H

#include <linux/fb.h>

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kFrameBytes = 320 * 240 * 2;

// What a driver took of the mode asked for: a driver may keep another depth, or pad its
// rows, and says so only in the settings it hands back and in its row length.
struct FbLayout {
  unsigned width = 0;
  unsigned height = 0;
  unsigned bits_per_pixel = 0;
  unsigned line_bytes = 0;
  bool operator==(const FbLayout&) const = default;
};
// The only layout the library writes: 16-bit rows of 320 pixels, 640 bytes apart.
inline constexpr FbLayout kScreenLayout{320, 240, 16, 640};

struct FbDevice {
  const char* path;
  int fd = -1;
  bool mode_set = false;  // `kept` must be put back
  fb_var_screeninfo kept{};
  std::uint16_t* pixels = nullptr;  // kFrameBytes, or nullptr
};

// Why fb_open stopped, for the line "cannot <what> <path>: <why>"; `what` is nullptr
// when the device is ready.
struct FbFailure {
  const char* what = nullptr;
  std::string why;
};

// Opens the device, keeps its settings, sets the mode, checks that the driver took
// kScreenLayout and maps its memory. What was done stays recorded for fb_release.
FbFailure fb_open(FbDevice& device);

// Asks the driver to show the device's memory. A driver without blanking support
// refuses the request and shows it all the same, so the answer is not looked at.
void fb_show(const FbDevice& device);

// Puts the kept settings back, unmaps and closes, as far as fb_open got.
void fb_release(FbDevice& device);

#endif
