// A frame-buffer device as the library uses it, through the kernel's frame-buffer
// requests only: its settings kept, 320 x 240 at 16 bits per pixel set, its memory
// mapped; at the end everything put back.
#ifndef VEXA_GP2X_FB_DEVICE_H
#define VEXA_GP2X_FB_DEVICE_H

#include <linux/fb.h>

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kFrameBytes = 320 * 240 * 2;

struct FbDevice {
  const char* path;
  int fd = -1;
  bool mode_set = false;  // `kept` must be put back
  fb_var_screeninfo kept{};
  std::uint16_t* pixels = nullptr;  // kFrameBytes, or nullptr
};

// Opens the device, keeps its settings, sets the mode and maps its memory. Returns
// nullptr, or what failed ("open", "map", ...) with errno telling why; what was done
// stays recorded for fb_release.
const char* fb_open(FbDevice& device);

// Puts the device's memory on display. nullptr, or what failed with errno.
const char* fb_show(FbDevice& device);

// Puts the kept settings back, unmaps and closes, as far as fb_open got.
void fb_release(FbDevice& device);

#endif
