/*
 * Keeps the frame count behind the window title's rate: triangle_title_turn counts each frame and,
 * past one second, rewrites the text with frames over seconds, so 61 frames in 1.016 s gives about
 * 60.04.
 */
#include "triangle_title.h"

#include <cstdio>

TriangleTitle triangle_title_start(std::uint32_t now) { return {now, 0, {}}; }

bool triangle_title_turn(TriangleTitle& title, std::uint32_t now) {
  const double seconds = static_cast<std::uint32_t>(now - title.last) / 1000.0;
  if (seconds > 1.0 || title.frames == 0) {
    const double rate = title.frames == 0 ? 0.0 : title.frames / seconds;
    format_triangle_title(title.text, rate);
    title.last = now;
    title.frames = 1;
    return true;
  }
  title.frames = title.frames + 1;
  return false;
}

void format_triangle_title(char (&text)[kTitleSize], double rate) {
  std::snprintf(text, sizeof text, kTitleFormat, rate);
}
