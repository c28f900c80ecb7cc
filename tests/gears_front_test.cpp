// The SDL gears front ends' logic, without a window: the output mode chosen from the
// surface, the keyboard's effect on the view, and the frame-rate report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frame_rate.h"
#include "keyboard_input.h"
#include "output_mode.h"

namespace {

// ---------------------------------------------------------------- output mode

static_assert(gears_output_mode(24, 1921).linesize == 1280);
static_assert(gears_output_mode(32, 2560).linesize == 1280);

TEST(OutputMode, FollowsTheSurfaceDepth) {
  const char* palettes = "ERROR: Palettes are currently not supported.\n";
  const struct {
    int bpp;
    unsigned pitch;
    OutputMode expected;
  } cases[] = {
      {16, 640, {ZB_PIXEL_565, 640, nullptr}},
      {16, 1280, {ZB_PIXEL_565, 1280, nullptr}},
      {24, 960, {ZB_PIXEL_RGB24, 640, nullptr}},
      {24, 1921, {ZB_PIXEL_RGB24, 1280, nullptr}},  // two thirds, rounded down
      {32, 1280, {ZB_PIXEL_XRGB32, 640, nullptr}},
      {32, 2560, {ZB_PIXEL_XRGB32, 1280, nullptr}},
      {32, 65535, {ZB_PIXEL_XRGB32, 32767, nullptr}},  // the largest pitch SDL can give
      {8, 320, {0, 0, palettes}},
      {15, 640, {0, 0, nullptr}},  // refused without a message
      {0, 0, {0, 0, nullptr}},
      {1, 40, {0, 0, nullptr}},
  };
  for (const auto& k : cases) {
    const OutputMode m = gears_output_mode(k.bpp, k.pitch);
    EXPECT_EQ(m.mode, k.expected.mode) << k.bpp << " " << k.pitch;
    EXPECT_EQ(m.linesize, k.expected.linesize) << k.bpp << " " << k.pitch;
    EXPECT_STREQ(m.error, k.expected.error) << k.bpp << " " << k.pitch;
  }
}

// ---------------------------------------------------------------- keys

struct View {
  float rotx = 20.0f;
  float roty = 30.0f;
  int running = 1;
};

View after(const std::vector<InputEvent>& events) {
  View v;
  const ViewControl control{v.rotx, v.roty, v.running};
  for (const InputEvent& e : events) keyboard_handle_event(e, control);
  return v;
}

InputEvent press(int sym) { return {InputKind::key_down, sym}; }

TEST(KeyboardInput, EachEventByItself) {
  const struct {
    InputEvent event;
    View expected;
  } cases[] = {
      {press(key_up), {25.0f, 30.0f, 1}},
      {press(key_down), {15.0f, 30.0f, 1}},
      {press(key_left), {20.0f, 35.0f, 1}},
      {press(key_right), {20.0f, 25.0f, 1}},
      {press(key_escape), {20.0f, 30.0f, 0}},
      {press(key_q), {20.0f, 30.0f, 0}},
      {press('Q'), {20.0f, 30.0f, 1}},  // SDL reports q as 113 whatever the shift
      {press(9), {20.0f, 30.0f, 1}},    // the joystick front end's end code is no key here
      {press(0), {20.0f, 30.0f, 1}},
      {{InputKind::other, key_up}, {20.0f, 30.0f, 1}},  // releasing a key does nothing
      {{InputKind::other, key_escape}, {20.0f, 30.0f, 1}},
      {{InputKind::quit, 0}, {20.0f, 30.0f, 0}},
  };
  for (const auto& k : cases) {
    const View v = after({k.event});
    EXPECT_EQ(v.rotx, k.expected.rotx) << k.event.sym;
    EXPECT_EQ(v.roty, k.expected.roty) << k.event.sym;
    EXPECT_EQ(v.running, k.expected.running) << k.event.sym;
  }
}

// Every pending event is taken before the next frame: five presses, five steps.
TEST(KeyboardInput, SeveralPressesBetweenTwoFramesAllCount) {
  const View five_up = after({press(key_up), press(key_up), press(key_up), press(key_up),
                              press(key_up)});
  EXPECT_EQ(five_up.rotx, 45.0f);
  EXPECT_EQ(five_up.running, 1);

  const View mixed = after({press(key_left), press(key_left), {InputKind::other, key_left},
                            press(key_down), press(key_right), press(key_right),
                            press(key_right), press(key_up)});
  EXPECT_EQ(mixed.rotx, 20.0f);
  EXPECT_EQ(mixed.roty, 25.0f);

  // the end key clears the flag, and the presses behind it in the same turn still count
  const View ended = after({press(key_up), press(key_q), press(key_left)});
  EXPECT_EQ(ended.running, 0);
  EXPECT_EQ(ended.rotx, 25.0f);
  EXPECT_EQ(ended.roty, 35.0f);
}

// The angles are unbounded: no wrap, no limit.
TEST(KeyboardInput, ViewAnglesHaveNoBounds) {
  std::vector<InputEvent> downs(100, press(key_down));
  EXPECT_EQ(after(downs).rotx, 20.0f - 500.0f);
}

// ---------------------------------------------------------------- frame rate

std::string printed(const FrameClock& clock) {
  std::FILE* f = std::tmpfile();
  if (f == nullptr) return "(no temporary file)";
  print_frame_rate(f, clock);
  std::rewind(f);
  std::string text;
  for (int ch; (ch = std::fgetc(f)) != EOF;) text += static_cast<char>(ch);
  std::fclose(f);
  return text;
}

// The report path of a run: what it prints, turn by turn, as the loop would.
std::string run_turns(std::uint32_t start, const std::vector<std::uint32_t>& turn_times,
                      bool final_line) {
  std::FILE* f = std::tmpfile();
  if (f == nullptr) return "(no temporary file)";
  FrameClock clock = frame_clock_start(start);
  for (std::uint32_t t : turn_times) {
    frame_clock_turn(clock, t);
    report_frame_rate_if_due(f, clock);
  }
  if (final_line) print_frame_rate(f, clock);
  std::rewind(f);
  std::string text;
  for (int ch; (ch = std::fgetc(f)) != EOF;) text += static_cast<char>(ch);
  std::fclose(f);
  return text;
}

TEST(FrameRate, LineText) {
  EXPECT_EQ(printed({250, 0, 5000}), "250 frames in 5.000000 secs, 50.000000 frames per second.\n");
  EXPECT_EQ(printed({1234, 100, 5103}),
            "1234 frames in 5.003000 secs, 246.652008 frames per second.\n");
  EXPECT_EQ(printed({1, 0, 1}), "1 frames in 0.001000 secs, 1000.000000 frames per second.\n");
}

// The first report counts every turn from the start, the first included; the counter
// then starts again, and a run that ends right after a report prints 0 frames in no
// time, whose rate is not a number.
TEST(FrameRate, ReportsEvery5000MsAndOnceAtTheEnd) {
  EXPECT_EQ(run_turns(1000, {1000, 3000, 5999}, false), "");
  EXPECT_EQ(run_turns(1000, {1000, 3000, 5999, 6000}, true),
            "4 frames in 5.000000 secs, 0.800000 frames per second.\n"
            "0 frames in 0.000000 secs, nan frames per second.\n");
  EXPECT_EQ(run_turns(1000, {1000, 3000, 6000, 7000, 8000}, true),
            "3 frames in 5.000000 secs, 0.600000 frames per second.\n"
            "2 frames in 2.000000 secs, 1.000000 frames per second.\n");
  // a quit in the very first turn: one frame in no time
  EXPECT_EQ(run_turns(1000, {1000}, true),
            "1 frames in 0.000000 secs, inf frames per second.\n");
}

TEST(FrameRate, NoTimeGivesAPositiveNaNWithoutDividing) {
  const FrameRate none = frame_rate({0, 7000, 7000});
  EXPECT_TRUE(std::isnan(none.rate));
  EXPECT_FALSE(std::signbit(none.rate));  // "nan" on every platform, never "-nan"
  EXPECT_EQ(none.seconds, 0.0f);
  EXPECT_EQ(frame_rate({3, 7000, 7000}).rate, INFINITY);
}

// The tick counter wraps after 2^32 ms: the period is measured across the wrap.
TEST(FrameRate, DueAcrossTheTickCounterWrap) {
  const struct {
    std::uint32_t t0, t;
    bool due;
  } cases[] = {
      {0, 4999, false},
      {0, 5000, true},
      {0xFFFFF000u, 0xFFFFF001u, false},  // t0 + 5000 wraps: a sum would misfire here
      {0xFFFFF000u, 0x00000387u, false},  // 4999 ms across the wrap
      {0xFFFFF000u, 0x00000388u, true},   // 5000 ms across the wrap
      {0xFFFFFFFFu, 0x00001387u, true},
  };
  for (const auto& k : cases) {
    const FrameClock clock{10, k.t0, k.t};
    EXPECT_EQ(frame_rate_due(clock), k.due) << std::hex << k.t0 << " " << k.t;
  }
  EXPECT_EQ(printed({10, 0xFFFFF000u, 0x00000388u}),
            "10 frames in 5.000000 secs, 2.000000 frames per second.\n");
}

}  // namespace
