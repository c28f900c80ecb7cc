// The frame-rate report of the SDL gears front ends: one line on standard output
// every 5000 ms and one more at the end.
#ifndef VEXA_EXAMPLES_FRAME_RATE_H
#define VEXA_EXAMPLES_FRAME_RATE_H

#include <cstdint>
#include <cstdio>

constexpr std::uint32_t kFrameRatePeriodMs = 5000;

// Millisecond ticks are unsigned 32-bit and wrap after about 49.7 days: every
// difference is taken modulo 2^32, which stays right across a wrap.
struct FrameClock {
  std::uint32_t frames;  // turns since the last report, the current one included
  std::uint32_t t0;      // start of the report period
  std::uint32_t t;       // top of the current turn
};

struct FrameRate {
  std::uint32_t frames;
  float seconds;
  float rate;  // frames per second; NaN when nothing was counted in no time
};

constexpr FrameClock frame_clock_start(std::uint32_t now) { return {0, now, now}; }

// The top of a loop turn.
constexpr void frame_clock_turn(FrameClock& clock, std::uint32_t now) {
  clock.frames = clock.frames + 1;
  clock.t = now;
}

constexpr bool frame_rate_due(const FrameClock& clock) {
  return clock.t - clock.t0 >= kFrameRatePeriodMs;
}

FrameRate frame_rate(const FrameClock& clock);

// "%i frames in %f secs, %f frames per second.\n"
void print_frame_rate(std::FILE* out, const FrameClock& clock);

// After each turn: the report when 5000 ms have passed, then a new period.
void report_frame_rate_if_due(std::FILE* out, FrameClock& clock);

#endif
