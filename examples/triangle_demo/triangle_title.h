// The spinning triangle's window title: the measured frame rate, set in the first
// turn and then in the first turn that starts more than one second after the last
// change. No SDL here: the clock readings are handed in.
#ifndef VEXA_EXAMPLES_TRIANGLE_TITLE_H
#define VEXA_EXAMPLES_TRIANGLE_TITLE_H

#include <cfloat>
#include <cstddef>
#include <cstdint>

inline constexpr char kTitleFormat[] = "Spinning Triangle (%.1f FPS)";
// Room for any value the format can print: the fixed text, a sign, the largest
// double's DBL_MAX_10_EXP + 1 digits, ".0" and the terminating zero.
inline constexpr std::size_t kTitleSize =
    sizeof("Spinning Triangle ( FPS)") + 1 + (DBL_MAX_10_EXP + 1) + 2;

// Millisecond ticks are unsigned 32-bit and wrap after about 49.7 days: the time
// between two readings is their difference modulo 2^32, right across a wrap.
struct TriangleTitle {
  std::uint32_t last;  // ticks at the last change
  int frames;          // turns since the last change (that turn included), 0 at first
  char text[kTitleSize];
};

// Before the loop: the clock now, no turn counted, no text yet.
TriangleTitle triangle_title_start(std::uint32_t now);

// The top of a loop turn at clock reading `now`. Returns true when `text` changed and
// is to be shown: the turns counted divided by the seconds since the last change, or
// 0.0 in the first turn.
bool triangle_title_turn(TriangleTitle& title, std::uint32_t now);

// "Spinning Triangle (%.1f FPS)" of `rate`, never cut short.
void format_triangle_title(char (&text)[kTitleSize], double rate);

#endif
