#include "frame_rate.h"

#include <limits>

FrameRate frame_rate(const FrameClock& clock) {
  const std::uint32_t elapsed = clock.t - clock.t0;
  const float seconds = static_cast<float>(elapsed) * 0.001f;
  if (elapsed == 0) {
    // Right after a report no time has passed: 0 frames in 0 ms has no rate, and a
    // count in no time is an infinite one. Said outright rather than divided by 0.
    const float rate = clock.frames == 0 ? std::numeric_limits<float>::quiet_NaN()
                                         : std::numeric_limits<float>::infinity();
    return {clock.frames, seconds, rate};
  }
  const float rate = static_cast<float>(clock.frames) * 1000.0f / static_cast<float>(elapsed);
  return {clock.frames, seconds, rate};
}

void print_frame_rate(std::FILE* out, const FrameClock& clock) {
  const FrameRate r = frame_rate(clock);
  std::fprintf(out, "%i frames in %f secs, %f frames per second.\n", static_cast<int>(r.frames),
               static_cast<double>(r.seconds), static_cast<double>(r.rate));
}

void report_frame_rate_if_due(std::FILE* out, FrameClock& clock) {
  if (!frame_rate_due(clock)) return;
  print_frame_rate(out, clock);
  clock.t0 = clock.t;
  clock.frames = 0;
}
