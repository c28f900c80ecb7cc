// The library's start-up, exit handler and button read. The display is set up through
// the kernel's frame-buffer requests only; the I/O area is mapped read-only, for the
// buttons.
#include "gp2x_minimal.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "button_word.h"
#include "fb_device.h"
#include "gp2x_menu.h"
#include "sound_thread.h"

// 0xC0000000 does not fit a 32-bit off_t: build with _FILE_OFFSET_BITS=64.
static_assert(sizeof(off_t) >= 8, "the I/O area's offset needs a 64-bit off_t");

uint16_t* minimal_frames[4] = {nullptr, nullptr, nullptr, nullptr};

namespace {

constexpr const char* kBanner = "Vexa GP2X minimal library 1.0";

enum class Phase { not_started, running, ended };
Phase phase = Phase::not_started;

// What the start-up was given. The timer's rate, the sound buffer's period and the
// text background are recorded only; the exit handler starts up once more with them.
struct Recorded {
  int ticks_per_second;
  SoundSettings sound;
  int sound_hz;
  int solid_text;
};
Recorded recorded{};

FbDevice screens[2] = {{"/dev/fb0"}, {"/dev/fb1"}};
constexpr const char* kMemDevice = "/dev/mem";
int mem_device = -1;
const volatile std::uint16_t* io_regs = nullptr;

void blank_frames() {
  for (FbDevice& screen : screens) std::memset(screen.pixels, 0, kFrameBytes);
}

void release_devices() {
  for (int i = 0; i < 4; i++) minimal_frames[i] = nullptr;
  for (FbDevice& screen : screens) fb_release(screen);
  if (io_regs != nullptr) munmap(const_cast<std::uint16_t*>(io_regs), kIoAreaBytes);
  io_regs = nullptr;
  if (mem_device >= 0) close(mem_device);
  mem_device = -1;
}

// A device the start-up needs cannot be had: nothing is written through what failed.
// What was set up is put back, the reason goes to standard error, the process ends.
[[noreturn]] void fail_start(const char* what, const char* path, const char* why) {
  release_devices();
  std::fprintf(stderr, "gp2x_minimal: cannot %s %s: %s\n", what, path, why);
  std::exit(1);
}

void map_buttons() {
  mem_device = open(kMemDevice, O_RDONLY);
  if (mem_device < 0) fail_start("open", kMemDevice, std::strerror(errno));
  void* io = mmap(nullptr, kIoAreaBytes, PROT_READ, MAP_SHARED, mem_device,
                  static_cast<off_t>(kIoAreaAddress));
  if (io == MAP_FAILED) fail_start("map", kMemDevice, std::strerror(errno));
  io_regs = static_cast<const volatile std::uint16_t*>(io);
}

void first_start(const SoundSettings& sound) {
  std::puts(kBanner);

  for (FbDevice& screen : screens) {
    const FbFailure failed = fb_open(screen);
    if (failed.what != nullptr) fail_start(failed.what, screen.path, failed.why.c_str());
  }
  fb_show(screens[0]);
  for (int i = 0; i < 4; i++) minimal_frames[i] = screens[i % 2].pixels;
  map_buttons();
  blank_frames();

  if (const int error = sound_start(sound))
    fail_start("start", "the sound thread", std::strerror(error));
  phase = Phase::running;
  std::atexit(minimal_exit);
}

}  // namespace

void minimal_start(int ticks_per_second, int bits_per_pixel, int sample_rate,
                   int bits_per_sample, int stereo, int sound_hz, int solid_text) {
  if (phase == Phase::ended) return;  // one start per process
  if (bits_per_pixel != 16) {
    std::fputs("gp2x_minimal: the display has 16 bits per pixel, no other depth\n", stderr);
    std::exit(1);
  }
  const SoundSettings sound{sample_rate, bits_per_sample, stereo};
  recorded = {ticks_per_second, sound, sound_hz, solid_text};
  if (phase == Phase::not_started) {
    first_start(sound);
  } else {
    sound_record(sound);
    blank_frames();
  }
}

void minimal_exit(void) {
  if (phase != Phase::running) return;  // the second run: the first released everything
  const Recorded& r = recorded;
  minimal_start(r.ticks_per_second, 16, 44100, r.sound.bits_per_sample, r.sound.stereo,
                r.sound_hz, r.solid_text);  // blanks both frame buffers
  sound_stop();
  release_devices();
  phase = Phase::ended;
  gp2x_start_menu();
}

uint32_t minimal_buttons(void) { return gp2x_button_word(io_regs); }

void minimal_pause(int paused) { sound_pause(paused != 0); }
