// Follows gears_fb one frame at a time while it runs on stand-in devices (inside
// console_standins.sh, with gears_fb_turn_stepper preloaded), pressing its buttons
// through the register file:
//   gears_fb_follower PID FB0 MEM
// PID is the program's process (the emulator's, under qemu-user); FB0 and MEM are the
// files bound over its /dev/fb0 and /dev/mem.
//
// The stepper stops the program at the first button read of every loop turn. So at the
// n-th stop the program has drawn exactly n - 1 frames, the screen holds the last of
// them whole, and the buttons written now are what turn n reads. Each screen is
// compared byte for byte with the one frame that the buttons pressed so far give: the
// gears turn 2 degrees a frame, the view 5 degrees a frame in a held direction. No
// frame is searched for: the pictures repeat (the gears look the same every 9 frames
// at many views, the whole scene every 180 frames), and a search could take one frame
// for another. Only when a screen is not the one expected, it is compared with the few
// frames a wrong reading of the directions would give, to say which it is.
//
// The run: nothing pressed for a few frames (the view stays at 20, 30 degrees); left
// held for many frames (the view turns 5 degrees in each); released (it stays where it
// got); then up held for several frames, released, down held for several frames, and
// direction line 7 alone (the diagonal that reads as right plus up) held for several
// frames: each held frame turns the view, not only the press, in both of the
// diagonal's directions; released again; button 9, after which the program draws that
// turn's frame and ends (the menu program included). Prints what it saw; status 0 when
// all held, else 1 after one line on standard error.
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "button_word.h"
#include "gears.h"
#include "gears_frame.h"
#include "gp2x_screen.h"

// The I/O area's offset in /dev/mem does not fit a 32-bit off_t.
static_assert(sizeof(off_t) >= 8, "build with _FILE_OFFSET_BITS=64");

namespace {

using Clock = std::chrono::steady_clock;

// How long one turn may take (an emulated, sanitized build on a busy machine included).
constexpr auto kTurnLimit = std::chrono::seconds(60);

constexpr int kStillFrames = 3;
// Left held for 100 degrees: every frame of it turned, none of them repeating another.
constexpr int kHeldFrames = 20;
constexpr int kReleasedFrames = 3;
// Up, down and the diagonal: held long enough that turning only on the press shows.
constexpr int kHeldUpDownFrames = 5;
constexpr int kUpDownReleasedFrames = 2;

// The direction register, 0x1198: its low byte holds the eight direction lines, 0 for a
// pressed one; the even lines are up (0), left (2), down (4) and right (6).
constexpr std::uint16_t kNothingPressed = 0xFFFF;
constexpr std::uint16_t kLeftPressed = 0xFFFB;       // line 2
constexpr std::uint16_t kUpPressed = 0xFFFE;         // line 0
constexpr std::uint16_t kDownPressed = 0xFFEF;       // line 4
constexpr std::uint16_t kUpRightDiagonal = 0xFF7F;   // line 7 alone: reads as lines 6 and 0
constexpr std::uint16_t kButton9Pressed = 0xFDFF;    // bit 9 of the button register

static_assert(fold_lone_diagonal(kUpRightDiagonal & 0xFFu) == 0xBE,
              "line 7 alone reads as right (line 6) plus up (line 0)");

[[noreturn]] void fail(const char* format, ...) {
  std::fputs("follower: ", stderr);
  va_list ap;
  va_start(ap, format);
  std::vfprintf(stderr, format, ap);
  va_end(ap);
  std::fputc('\n', stderr);
  std::exit(1);
}

struct Devices {
  pid_t pid;
  int fb0;
  int mem;
};

// The process's state letter from /proc ('T' stopped, 'Z' ended), or 0 when it is gone.
char process_state(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return 0;
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  const char* end_of_name = read ? std::strrchr(line, ')') : nullptr;  // the name may hold ')'
  return end_of_name != nullptr && end_of_name[1] == ' ' ? end_of_name[2] : 0;
}

bool has_ended(char state) { return state == 0 || state == 'Z' || state == 'X'; }
bool is_stopped(char state) { return state == 'T' || state == 't'; }

enum class Outcome { kStopped, kEnded };

// Waits until the program stops itself or ends.
Outcome wait_for_program(const Devices& d, const char* waiting_for) {
  const auto start = Clock::now();
  for (;;) {
    const char state = process_state(d.pid);
    if (is_stopped(state)) return Outcome::kStopped;
    if (has_ended(state)) return Outcome::kEnded;
    if (Clock::now() - start > kTurnLimit)
      fail("%s: the program neither came back for its buttons nor ended within 60 s",
           waiting_for);
    usleep(200);
  }
}

void continue_program(const Devices& d) {
  if (kill(d.pid, SIGCONT) != 0) fail("cannot continue process %d: %s", d.pid, std::strerror(errno));
}

// A button register, as the console's hardware would change it: 0 bits are pressed.
void set_register(const Devices& d, std::size_t offset, std::uint16_t value) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value),
                                 static_cast<std::uint8_t>(value >> 8)};
  if (pwrite(d.mem, bytes, 2, static_cast<off_t>(kIoAreaAddress + offset)) != 2)
    fail("cannot write the register file");
}

Screen read_screen(const Devices& d) {
  Screen screen(kScreenBytes);
  if (pread(d.fb0, screen.data(), kScreenBytes, 0) != static_cast<ssize_t>(kScreenBytes))
    fail("cannot read the screen");
  return screen;
}

// How the view turns in one frame: x by up (+5) and down (-5), y by left (+5) and
// right (-5).
struct Turn {
  float x, y;
};
constexpr Turn kNoTurn{0.0f, 0.0f};

bool turns(Turn t) { return t.x != 0.0f || t.y != 0.0f; }

// What the program has drawn, as the buttons pressed so far make it.
struct Follower {
  Devices devices;
  ZBuffer* frame;
  float rotx, roty;
  float angle_before;  // the gears' angle before the next frame's draw
  int frames;          // drawn so far
  Turn last_held;      // the turn of the last direction held, or none yet
};

// A view that a wrong reading of the directions would have drawn, and how.
struct WrongView {
  float rotx, roty;
  const char* how;
};

// The screen must be the frame just drawn, at the view (rotx, roty): the frame after
// the last one, with the gears 2 degrees on. When it is not, the message says whether
// it is the frame at one of the `wrong` views.
void expect_frame(const Follower& f, const Screen& screen, const char* label,
                  const WrongView* wrong, int wrong_count) {
  if (screen == gears_screen(f.frame, f.rotx, f.roty, f.angle_before)) return;
  for (int i = 0; i < wrong_count; i++) {
    const WrongView& w = wrong[i];
    if (w.rotx == f.rotx && w.roty == f.roty) continue;
    if (screen == gears_screen(f.frame, w.rotx, w.roty, f.angle_before))
      fail("%s: the screen is the gears at view %g, %g (%s), not at %g, %g", label, w.rotx,
           w.roty, w.how, f.rotx, f.roty);
  }
  fail("%s: the screen is not the gears at view %g, %g", label, f.rotx, f.roty);
}

// One turn of the program from a stop: the registers hold what it reads; `turn` is how
// the view turns with them. Returns when the program has stopped again (the frame is
// checked) or, for the last turn, ended.
void step(Follower& f, Turn turn, const char* phase, Outcome expected) {
  const float rotx = f.rotx, roty = f.roty;
  // The views the turn would give had it read the directions otherwise.
  WrongView wrong[4];
  int wrong_count = 0;
  if (turns(turn)) {
    wrong[wrong_count++] = {rotx, roty, "the view not turned in this frame"};
    if (turn.x != 0.0f && turn.y != 0.0f) {
      wrong[wrong_count++] = {rotx, roty + turn.y, "turned only left or right in this frame"};
      wrong[wrong_count++] = {rotx + turn.x, roty, "turned only up or down in this frame"};
    }
  } else if (turns(f.last_held)) {
    wrong[wrong_count++] = {rotx + f.last_held.x, roty + f.last_held.y,
                            "still turning as the direction released turned it"};
  }
  f.rotx += turn.x;
  f.roty += turn.y;
  if (turns(turn)) f.last_held = turn;
  continue_program(f.devices);
  char label[96];
  std::snprintf(label, sizeof label, "frame %d (%s)", f.frames + 1, phase);
  const Outcome outcome = wait_for_program(f.devices, label);
  if (outcome != expected)
    fail("%s: the program %s", label,
         outcome == Outcome::kEnded ? "ended" : "came back for its buttons instead of ending");
  expect_frame(f, read_screen(f.devices), label, wrong, wrong_count);
  f.angle_before = gears_next_angle(f.angle_before);
  f.frames++;
}

// Holds `directions` (the direction register) for `held` frames, each turning the view
// by `turn`, then releases them for `released` frames, the view staying.
void hold_then_release(Follower& f, std::uint16_t directions, Turn turn, const char* name,
                       int held, int released) {
  char phase[48];
  std::snprintf(phase, sizeof phase, "%s held", name);
  set_register(f.devices, kDirectionRegister, directions);
  for (int i = 0; i < held; i++) step(f, turn, phase, Outcome::kStopped);
  std::printf("%s held: %d frames, each turned %g, %g degrees, to view %g, %g\n", name, held,
              turn.x, turn.y, f.rotx, f.roty);

  std::snprintf(phase, sizeof phase, "%s released", name);
  set_register(f.devices, kDirectionRegister, kNothingPressed);
  for (int i = 0; i < released; i++) step(f, kNoTurn, phase, Outcome::kStopped);
  std::printf("%s released: %d frames at view %g, %g\n", name, released, f.rotx, f.roty);
}

int open_file(const char* path) {
  const int fd = open(path, O_RDWR);
  if (fd < 0) fail("cannot open %s: %s", path, std::strerror(errno));
  return fd;
}

bool is_black(const Screen& screen) {
  for (const std::uint8_t byte : screen)
    if (byte != 0) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: gears_fb_follower PID FB0 MEM\n", stderr);
    return 2;
  }
  const Devices devices{static_cast<pid_t>(std::atol(argv[1])), open_file(argv[2]),
                        open_file(argv[3])};
  ZBuffer* frame = gears_open_frame(kScreenWidth, kScreenHeight, ZB_PIXEL_565);
  if (frame == nullptr) return 1;
  Follower f{devices, frame, 20.0f, 30.0f, 0.0f, 0, kNoTurn};

  // The first turn's button read: nothing drawn yet.
  if (wait_for_program(devices, "the first turn") != Outcome::kStopped)
    fail("the program ended before its first turn");
  if (!is_black(read_screen(devices))) fail("the screen was written before the first frame");

  for (int i = 0; i < kStillFrames; i++) step(f, kNoTurn, "nothing pressed", Outcome::kStopped);
  std::printf("nothing pressed: %d frames at view %g, %g\n", kStillFrames, f.rotx, f.roty);

  hold_then_release(f, kLeftPressed, {0.0f, kViewStep}, "left", kHeldFrames, kReleasedFrames);
  hold_then_release(f, kUpPressed, {kViewStep, 0.0f}, "up", kHeldUpDownFrames,
                    kUpDownReleasedFrames);
  hold_then_release(f, kDownPressed, {-kViewStep, 0.0f}, "down", kHeldUpDownFrames,
                    kUpDownReleasedFrames);
  hold_then_release(f, kUpRightDiagonal, {kViewStep, -kViewStep}, "line 7 (right and up)",
                    kHeldUpDownFrames, kUpDownReleasedFrames);

  set_register(devices, kButtonRegister, kButton9Pressed);
  step(f, kNoTurn, "button 9", Outcome::kEnded);
  std::printf("button 9: its turn's frame at view %g, %g, then the end (%d frames)\n", f.rotx,
              f.roty, f.frames);
  ZB_close(frame);
  return 0;
}
