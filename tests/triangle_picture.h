// Reading a picture of the spinning triangle: its red, green and blue corners blended
// across its face on a black background. Shared by the triangle's test (frames drawn
// in memory) and the end-to-end test's screenshot checker.
#ifndef VEXA_TESTS_TRIANGLE_PICTURE_H
#define VEXA_TESTS_TRIANGLE_PICTURE_H

#include <cstddef>
#include <cstdio>
#include <string>

#include "gears_picture.h"

// Red and green are the two lower corners, blue the upper one on the turning axis.
// Each corner's colour covers at least this part of the picture (a triangle turned
// almost edge-on covers less and is not judged).
inline constexpr double kCornerShare = 0.002;
// The blend of two or three corners covers at least this part.
inline constexpr double kBlendShare = 0.002;

// An empty string when the picture shows the triangle, else what is wrong.
inline std::string check_triangle_picture(const PictureStats& s, int pixels) {
  std::string problems;
  char line[160];
  const struct {
    const char* name;
    const HueArea& area;
  } corners[] = {{"red", s.red}, {"green", s.green}, {"blue", s.blue}};
  for (const auto& c : corners) {
    if (c.area.count < kCornerShare * pixels) {
      std::snprintf(line, sizeof line, "the %s corner covers %d pixels; ", c.name, c.area.count);
      problems += line;
    }
  }
  if (!problems.empty()) return problems;
  if (s.other < kBlendShare * pixels)
    problems += "the corners' colours are not blended across the face; ";
  if (!(s.blue.y < s.red.y && s.blue.y < s.green.y)) problems += "blue is not the upper corner; ";
  if ((s.red.x - s.blue.x) * (s.green.x - s.blue.x) >= 0.0)
    problems += "red and green are not on both sides of blue; ";
  if (!s.black_corners) problems += "the picture's corners are not black; ";
  if (s.black < pixels / 2) problems += "less than half of the picture is background; ";
  return problems;
}

// How many pixels changed their colour class between two pictures of one size.
inline int hue_changes(const Picture& a, const Picture& b) {
  int changed = 0;
  for (std::size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3) {
    changed += hue_of(a.rgb[i], a.rgb[i + 1], a.rgb[i + 2]) !=
               hue_of(b.rgb[i], b.rgb[i + 1], b.rgb[i + 2]);
  }
  return changed;
}

#endif
