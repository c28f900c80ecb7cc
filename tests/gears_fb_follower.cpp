// Follows gears_fb frame by frame while it runs on stand-in devices (inside
// console_standins.sh), pressing its buttons through the register file:
//   gears_fb_follower PID FB0 MEM
// PID is the program's process (the emulator's, under qemu-user); FB0 and MEM are the
// files bound over its /dev/fb0 and /dev/mem.
//
// gears_fb runs unpaced, so the follower holds it still to look: it marks the screen's
// last pixel (the frame copy writes it last), lets the program run until a copy has
// overwritten the mark, stops it (SIGSTOP) and reads the screen, which then stays put.
// Each screen must be byte for byte the frame that the buttons pressed meanwhile give:
// some number of frames after the one seen before (the gears turn 2 degrees a frame),
// each turning the view or not. Buttons change only while the program is stopped, after
// the frame seen: only the turn then under way may have read them before the change.
//
// The run: nothing pressed (the view stays at 20, 30 degrees); left held (the view
// turns 5 degrees every frame); released (it stays where it got); button 9, after
// which the program ends (menu program included) with a frame of the same view on the
// screen. How many frames that is, is not pinned: the gears look nearly alike every 18
// degrees (9 frames), so a look at a still view may take a frame for one 9 frames off. Prints what it saw; status 0 when all held,
// else 1 after one line on standard error.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "button_word.h"
#include "gears.h"
#include "gears_frame.h"
#include "gp2x_screen.h"

// The I/O area's offset in /dev/mem does not fit a 32-bit off_t.
static_assert(sizeof(off_t) >= 8, "build with _FILE_OFFSET_BITS=64");

namespace {

using Clock = std::chrono::steady_clock;

constexpr off_t kLastPixel = kScreenBytes - 2;
// The corner is background in every frame of this run: a copy always writes 0 there.
constexpr std::uint16_t kMark = 0xFFFF;
constexpr auto kFrameLimit = std::chrono::seconds(60);
// Frames the program may draw between two looks while the view turns (the follower may
// be kept waiting by a busy machine); the search for a turned frame goes this far.
constexpr int kMaxTurningFrames = 1000;
// Looks at the screen for one frame to identify: most hold one at the first.
constexpr int kLooks = 50;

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

void stop(const Devices& d) {
  if (kill(d.pid, SIGSTOP) != 0) fail("cannot stop process %d: %s", d.pid, std::strerror(errno));
  const auto start = Clock::now();
  for (;;) {
    const char state = process_state(d.pid);
    if (state == 'T' || state == 't') return;
    if (has_ended(state)) fail("the program ended on its own");
    if (Clock::now() - start > std::chrono::seconds(10)) fail("the program does not stop");
    usleep(200);
  }
}

std::uint16_t read_pixel(const Devices& d) {
  std::uint8_t bytes[2];
  if (pread(d.fb0, bytes, 2, kLastPixel) != 2) fail("cannot read the screen");
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

void write_u16(int fd, off_t offset, std::uint16_t value, const char* what) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value),
                                 static_cast<std::uint8_t>(value >> 8)};
  if (pwrite(fd, bytes, 2, offset) != 2) fail("cannot write %s", what);
}

// A button register, as the console's hardware would change it: 0 bits are pressed.
void set_register(const Devices& d, std::size_t offset, std::uint16_t value) {
  write_u16(d.mem, static_cast<off_t>(kIoAreaAddress + offset), value, "the register file");
}

Screen read_screen(const Devices& d) {
  Screen screen(kScreenBytes);
  if (pread(d.fb0, screen.data(), kScreenBytes, 0) != static_cast<ssize_t>(kScreenBytes))
    fail("cannot read the screen");
  return screen;
}

// Lets the stopped program run until a frame copy has overwritten the mark, then stops
// it again: the screen holds a whole frame (or, rarely, the start of the next one).
void run_to_next_copy(const Devices& d) {
  write_u16(d.fb0, kLastPixel, kMark, "the screen");
  if (kill(d.pid, SIGCONT) != 0) fail("cannot continue process %d", d.pid);
  const auto start = Clock::now();
  while (read_pixel(d) == kMark) {
    usleep(20);  // the program's turn on the shared processor
    if (has_ended(process_state(d.pid))) fail("the program ended on its own");
    if (Clock::now() - start > kFrameLimit) fail("no frame copied within 60 s");
  }
  stop(d);
}

// The program's view and gear angle for the frame on its screen.
struct State {
  float rotx, roty;
  float angle;  // after that frame's draw
};

// How left (roty + 5 a frame) acted in the frames since the last one seen: as `before`
// says in the first of them when that turn had read the buttons before they changed,
// as `after` says in the rest.
struct Turning {
  bool before, after;
};

struct Follower {
  Devices devices;
  ZBuffer* frame;
  State seen;
};

float turned(float roty, int frames) {
  for (int i = 0; i < frames; i++) roty += kViewStep;  // as the program steps it
  return roty;
}

// The frames that may follow the one last seen, rendered once each as the search goes
// further and kept by checksum: a look at a screen that holds no whole frame (the
// program was stopped while copying its next one) costs another look, not another
// search.
struct Candidate {
  std::uint64_t checksum;
  State state;
  int frames;  // after the one last seen
};
struct Candidates {
  Turning turning;
  int max_frames;
  std::vector<Candidate> known;  // by frames, then turned before unturned
  int frames_rendered = 0;
  float angle_before;  // the angle before the next frame to render
};

std::uint64_t checksum(const Screen& screen) {
  std::uint64_t h = 0xcbf29ce484222325u;  // FNV-1a
  for (const std::uint8_t byte : screen) h = (h ^ byte) * 0x100000001b3u;
  return h;
}

Candidates candidates_after(const Follower& f, Turning turning, int max_frames) {
  return {turning, max_frames, {}, 0, f.seen.angle};
}

// Renders the next frame's candidates: k frames on, of which the first turned as
// `before` says (split 1) or as `after` says (split 0), the rest as `after` says.
void render_next(const Follower& f, Candidates& c) {
  const int k = ++c.frames_rendered;
  const Turning t = c.turning;
  const int splits = t.before != t.after ? 2 : 1;
  for (int split = 1; split > 1 - splits; split--) {
    const int j = (t.before ? split : 0) + (t.after ? k - split : 0);
    const float roty = turned(f.seen.roty, j);
    const Screen screen = gears_screen(f.frame, f.seen.rotx, roty, c.angle_before);
    c.known.push_back({checksum(screen), {f.seen.rotx, roty, angle}, k});
  }
  c.angle_before = gears_next_angle(c.angle_before);
}

// The first candidate that equals `screen` becomes the frame seen; returns how many
// frames on it is, or 0 when none of the first max_frames is.
int identify(Follower& f, Candidates& c, const Screen& screen) {
  const std::uint64_t sum = checksum(screen);
  for (std::size_t i = 0;; i++) {
    if (i == c.known.size()) {
      if (c.frames_rendered == c.max_frames) return 0;
      render_next(f, c);
    }
    if (c.known[i].checksum == sum) {
      f.seen = c.known[i].state;
      return c.known[i].frames;
    }
  }
}

// Runs the program to its next copied frames until one is identified; returns how many
// frames it drew since the last one seen.
int follow(Follower& f, Turning turning, int max_frames, const char* expected) {
  Candidates c = candidates_after(f, turning, max_frames);
  for (int look = 0; look < kLooks; look++) {
    run_to_next_copy(f.devices);
    if (const int frames = identify(f, c, read_screen(f.devices))) return frames;
  }
  fail("the screen is not %s (view %g, %g before)", expected, f.seen.rotx, f.seen.roty);
}

// Continues the program and waits for it to end (it becomes the menu program, which
// ends at once).
void wait_end(const Devices& d) {
  if (kill(d.pid, SIGCONT) != 0) fail("cannot continue process %d", d.pid);
  const auto start = Clock::now();
  while (!has_ended(process_state(d.pid))) {
    if (Clock::now() - start > kFrameLimit) fail("still running 60 s after button 9");
    usleep(1000);
  }
}

// The program, at the lowest priority, shares one processor with the follower: it then
// runs while the follower waits and is preempted when the follower wakes, a few frames
// at most between two looks however busy the machine is.
void share_processor(const Devices& d) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) fail("cannot read the processors");
  int cpu = 0;
  while (cpu < CPU_SETSIZE - 1 && !CPU_ISSET(cpu, &allowed)) cpu++;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  if (sched_setaffinity(0, sizeof one, &one) != 0 || sched_setaffinity(d.pid, sizeof one, &one) != 0)
    fail("cannot keep the program on processor %d: %s", cpu, std::strerror(errno));
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(d.pid), 19) != 0)
    fail("cannot lower the program's priority: %s", std::strerror(errno));
}

int open_file(const char* path) {
  const int fd = open(path, O_RDWR);
  if (fd < 0) fail("cannot open %s: %s", path, std::strerror(errno));
  return fd;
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
  Follower f{devices, frame, {20.0f, 30.0f, 0.0f}};
  constexpr Turning still{false, false}, pressed{false, true}, held{true, true},
      released{true, false};

  stop(devices);
  share_processor(devices);
  // Without turning, the gears repeat after 180 frames: a still view is found within
  // them, however many frames the program drew meanwhile.
  follow(f, still, 180, "the gears at the start's view");
  follow(f, still, 180, "a frame at the start's view");
  std::printf("nothing pressed: view %g, %g\n", f.seen.rotx, f.seen.roty);

  set_register(devices, kDirectionRegister, 0xFFFB);  // left
  const float roty_pressed = f.seen.roty;
  int frames = follow(f, pressed, kMaxTurningFrames, "a frame after left was pressed");
  for (int i = 0; i < 3; i++)
    frames += follow(f, held, kMaxTurningFrames, "a frame turned with left held");
  std::printf("left held: %d frames, view %g, %g\n", frames, f.seen.rotx, f.seen.roty);
  if (f.seen.roty - roty_pressed < 3 * kViewStep) fail("the view did not turn while left was held");

  set_register(devices, kDirectionRegister, 0xFFFF);
  follow(f, released, 180, "a frame after left was released");
  const float roty_released = f.seen.roty;
  for (int i = 0; i < 3; i++) follow(f, still, 180, "a frame of the view left as it was");
  if (f.seen.roty != roty_released) fail("the view turned after left was released");
  std::printf("released: view %g, %g\n", f.seen.rotx, f.seen.roty);

  set_register(devices, kButtonRegister, 0xFDFF);  // button 9
  wait_end(devices);
  Candidates last = candidates_after(f, still, 180);
  frames = identify(f, last, read_screen(devices));
  if (frames == 0)
    fail("the last screen is not a frame of the view left as it was, %g, %g", f.seen.rotx,
         f.seen.roty);
  std::printf("button 9: ended %d frame%s later, view %g, %g\n", frames, frames == 1 ? "" : "s",
              f.seen.rotx, f.seen.roty);
  ZB_close(frame);
  return 0;
}
