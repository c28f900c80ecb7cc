/*
 * Puts a frame-buffer device into kScreenLayout and maps its memory, then gives it back. fb_open
 * reads and keeps the device's settings, asks for the layout, reads back what the driver took and
 * maps the frame. Each step that succeeds is recorded in the FbDevice: fd, mode_set and pixels.
 * fb_open undoes nothing when it fails; fb_release undoes from those fields, so it serves after a
 * failure as after a success.
 */
#include "fb_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

FbFailure system_failure(const char* what) { return {what, std::strerror(errno)}; }

std::string layout_text(const FbLayout& layout) {
  char text[96];
  std::snprintf(text, sizeof text, "%ux%u at %u bits, rows %u bytes apart", layout.width,
                layout.height, layout.bits_per_pixel, layout.line_bytes);
  return text;
}

}  // namespace

FbFailure fb_open(FbDevice& device) {
  device.fd = open(device.path, O_RDWR);
  if (device.fd < 0) return system_failure("open");
  if (ioctl(device.fd, FBIOGET_VSCREENINFO, &device.kept) != 0)
    return system_failure("read the settings of");

  // A copy, so `kept` stays the settings fb_release puts back; a virtual size equal to the visible
  // one and zero offsets leave no panning.
  fb_var_screeninfo mode = device.kept;
  mode.xres = mode.xres_virtual = kScreenLayout.width;
  mode.yres = mode.yres_virtual = kScreenLayout.height;
  mode.xoffset = mode.yoffset = 0;
  mode.bits_per_pixel = kScreenLayout.bits_per_pixel;
  mode.activate = FB_ACTIVATE_NOW;
  if (ioctl(device.fd, FBIOPUT_VSCREENINFO, &mode) != 0)
    return system_failure("set 320x240 at 16 bits on");
  device.mode_set = true;

  // `mode` now holds what the driver took; the row length is in its fixed information
  fb_fix_screeninfo fixed{};
  if (ioctl(device.fd, FBIOGET_FSCREENINFO, &fixed) != 0)
    return system_failure("read the row length of");
  const FbLayout taken{mode.xres, mode.yres, mode.bits_per_pixel, fixed.line_length};
  // All four values count: a driver that takes 320x240 at 16 bits but pads its rows to 1024 bytes
  // still fails here.
  if (taken != kScreenLayout)
    return {"have 320x240 at 16 bits, rows 640 bytes apart, on",
            "the driver gave " + layout_text(taken)};

  void* pixels = mmap(nullptr, kFrameBytes, PROT_READ | PROT_WRITE, MAP_SHARED, device.fd, 0);
  if (pixels == MAP_FAILED) return system_failure("map");
  device.pixels = static_cast<std::uint16_t*>(pixels);
  return {};
}

void fb_show(const FbDevice& device) {
  ioctl(device.fd, FBIOBLANK, FB_BLANK_UNBLANK);
}

void fb_release(FbDevice& device) {
  if (device.pixels != nullptr) munmap(device.pixels, kFrameBytes);
  device.pixels = nullptr;
  if (device.mode_set) {
    fb_var_screeninfo kept = device.kept;
    kept.activate = FB_ACTIVATE_NOW;
    ioctl(device.fd, FBIOPUT_VSCREENINFO, &kept);
  }
  device.mode_set = false;
  if (device.fd >= 0) close(device.fd);
  device.fd = -1;
}
