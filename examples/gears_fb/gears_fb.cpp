// gears_fb: the gears on the console's first frame-buffer device, turned by the
// buttons read straight from the I/O registers. Button 9 hands the console back to
// its menu program. The display is taken as it is (320 x 240, 16 bits, rows 640
// bytes apart): no mode is set and no register is written.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "button_word.h"
#include "gears_frame.h"
#include "gp2x_gears_turn.h"
#include "gp2x_menu.h"

// 0xC0000000 does not fit a 32-bit off_t: build with _FILE_OFFSET_BITS=64.
static_assert(sizeof(off_t) >= 8, "the I/O area's offset needs a 64-bit off_t");

namespace {

constexpr std::size_t kScreenBytes = 320 * 240 * 2;

PIXEL* screen = nullptr;                   // the mapping of /dev/fb0, written only
volatile std::uint16_t* io_regs = nullptr;  // the I/O area, read only
// Kept open for the life of the process; /dev/fb1 is opened and never used.
int fb0_device = -1;
int fb1_device = -1;
int mem_device = -1;

// Writing through a failed mapping would corrupt memory: say what failed and end.
int fail(const char* what, const char* path) {
  std::fprintf(stderr, "ERROR: cannot %s %s: %s\n", what, path, std::strerror(errno));
  return 1;
}

}  // namespace

std::uint32_t readButtons() { return gp2x_button_word(io_regs); }

int main() {
  fb0_device = open("/dev/fb0", O_RDWR);
  if (fb0_device < 0) return fail("open", "/dev/fb0");
  void* fb = mmap(nullptr, kScreenBytes, PROT_WRITE, MAP_SHARED, fb0_device, 0);
  if (fb == MAP_FAILED) return fail("map", "/dev/fb0");
  screen = static_cast<PIXEL*>(fb);

  fb1_device = open("/dev/fb1", O_RDWR);

  mem_device = open("/dev/mem", O_RDWR);
  if (mem_device < 0) return fail("open", "/dev/mem");
  void* io = mmap(nullptr, kIoAreaBytes, PROT_READ | PROT_WRITE, MAP_SHARED, mem_device,
                  static_cast<off_t>(kIoAreaAddress));
  if (io == MAP_FAILED) return fail("map", "/dev/mem");
  io_regs = static_cast<volatile std::uint16_t*>(io);

  ZBuffer* frame = gears_open_frame(320, 240, ZB_PIXEL_565);
  if (frame == nullptr) return 1;  // the reason is on standard error

  // unpaced: one frame per turn, as fast as drawing allows
  while (gp2x_gears_turn(frame, readButtons(), screen)) {
  }

  ZB_close(frame);
  // the mappings and descriptors end with the process image
  gp2x_start_menu();
  return 0;
}
