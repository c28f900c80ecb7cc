#include "fb_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

const char* fb_open(FbDevice& device) {
  device.fd = open(device.path, O_RDWR);
  if (device.fd < 0) return "open";
  if (ioctl(device.fd, FBIOGET_VSCREENINFO, &device.kept) != 0) return "read the settings of";

  fb_var_screeninfo mode = device.kept;
  mode.xres = mode.xres_virtual = 320;
  mode.yres = mode.yres_virtual = 240;
  mode.xoffset = mode.yoffset = 0;
  mode.bits_per_pixel = 16;
  mode.activate = FB_ACTIVATE_NOW;
  if (ioctl(device.fd, FBIOPUT_VSCREENINFO, &mode) != 0) return "set 320x240 at 16 bits on";
  device.mode_set = true;

  void* pixels = mmap(nullptr, kFrameBytes, PROT_READ | PROT_WRITE, MAP_SHARED, device.fd, 0);
  if (pixels == MAP_FAILED) return "map";
  device.pixels = static_cast<std::uint16_t*>(pixels);
  return nullptr;
}

const char* fb_show(FbDevice& device) {
  if (ioctl(device.fd, FBIOBLANK, FB_BLANK_UNBLANK) != 0) return "show";
  return nullptr;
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
