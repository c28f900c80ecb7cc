// Drives our GP2X minimal library from inside console_standins.sh (stand-in devices,
// the device-request stand-in preloaded), one check per mode; says what went wrong on
// standard error and ends with status 1, or returns 0 and lets the exit handler run.
//   gp2x_minimal_probe frames  the frame table, the button word, a later start-up
//                              blanking, and the exit handler run twice by hand
//   gp2x_minimal_probe sound   sound stays paused until let play; then fillAudio gets
//                              fragments; paused again, it gets none
//   gp2x_minimal_probe no-sound-device  sound let play with no device
//   gp2x_minimal_probe depth-8  a start-up asking for 8 bits per pixel
#include <gp2x_minimal.h>


#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::atomic<int> fill_calls{0};
std::atomic<bool> fill_arguments_ok{true};

int failed(const char* what) {
  std::fprintf(stderr, "probe: %s\n", what);
  return 1;
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool frame_is(const uint16_t* frame, uint16_t value) {
  for (int i = 0; i < 320 * 240; i++)
    if (frame[i] != value) return false;
  return true;
}

std::string standin_log() {
  std::ifstream in(std::getenv("VEXA_STANDIN_LOG"));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int frames() {
  minimal_start(1000, 16, 11025, 16, 1, 60, 1);
  uint16_t** f = minimal_frames;
  if (f[0] == nullptr || f[1] == nullptr || f[0] == f[1]) return failed("frames 0 and 1 not mapped apart");
  if (f[2] != f[0] || f[3] != f[1]) return failed("frames 2 and 3 are not frames 0 and 1");
  if (!frame_is(f[0], 0) || !frame_is(f[1], 0)) return failed("the start-up left a frame not black");

  // the shell set the registers to 0xFFFD, 0xFDFF, 0x7FFE
  if (minimal_buttons() != 0x80010205u) return failed("the button word is not 0x80010205");

  for (int i = 0; i < 320 * 240; i++) f[0][i] = f[1][i] = 0xF81F;
  minimal_start(1000, 16, 22050, 16, 1, 60, 1);  // a later start-up blanks again
  if (!frame_is(f[0], 0) || !frame_is(f[1], 0)) return failed("a later start-up did not blank");
  for (int i = 0; i < 320 * 240; i++) f[0][i] = f[1][i] = 0x07E0;

  minimal_exit();  // no menu program here: it returns
  for (int i = 0; i < 4; i++)
    if (minimal_frames[i] != nullptr) return failed("a frame is left after the exit handler");
  minimal_exit();  // the second run must not touch what the first released
  return 0;  // and a third and fourth from the exit list
}

int sound() {
  minimal_start(1000, 16, 11025, 16, 1, 60, 1);
  pause_ms(300);
  if (fill_calls != 0) return failed("fillAudio called while sound is paused");
  if (standin_log().find("dsp") != std::string::npos)
    return failed("the sound device was set up before sound played");

  minimal_pause(0);
  for (int waited = 0; fill_calls < 3 && waited < 10000; waited += 10) pause_ms(10);
  if (fill_calls < 3) return failed("fillAudio not called within 10 s of sound playing");
  if (!fill_arguments_ok) return failed("fillAudio got other arguments than NULL, an area, 512");

  minimal_pause(1);
  pause_ms(100);  // a fragment under way ends
  const int calls = fill_calls;
  pause_ms(300);
  if (fill_calls != calls) return failed("fillAudio called after sound was paused again");
  return 0;
}

int no_sound_device() {
  minimal_start(1000, 16, 11025, 16, 1, 60, 1);
  minimal_pause(0);
  pause_ms(500);
  if (fill_calls != 0) return failed("fillAudio called without a sound device");
  return 0;
}

}  // namespace

extern "C" void fillAudio(void* data, int16_t* stream, int length) {
  if (data != nullptr || stream == nullptr || length != 512) fill_arguments_ok = false;
  std::memset(stream, 0x11, static_cast<size_t>(length));
  fill_calls++;
  pause_ms(1);  // the pace of a device, roughly: the stand-in file takes all at once
}

int main(int argc, char** argv) {
  const std::string mode = argc == 2 ? argv[1] : "";
  if (mode == "frames") return frames();
  if (mode == "sound") return sound();
  if (mode == "no-sound-device") return no_sound_device();
  if (mode == "depth-8") {
    minimal_start(1000, 8, 11025, 16, 1, 60, 1);
    return failed("the start-up took 8 bits per pixel");
  }
  std::fputs("usage: gp2x_minimal_probe frames|sound|no-sound-device|depth-8\n", stderr);
  return 2;
}
