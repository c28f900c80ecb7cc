// Reading a picture of the gears scene: which pixels are background, which belong to
// the red, green and blue gear, and where each gear lies. Shared by the scene's test
// (on frames drawn in memory) and the end-to-end test's screenshot checker.
#ifndef VEXA_TESTS_GEARS_PICTURE_H
#define VEXA_TESTS_GEARS_PICTURE_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, rows top to bottom
};

// The next number of a PPM header, past white space and "#" comment lines (ImageMagick
// writes the image's name as one); -1 when there is none.
inline int ppm_header_number(std::FILE* f) {
  int ch = std::fgetc(f);
  for (;;) {
    if (ch == '#') {
      while (ch != '\n' && ch != EOF) ch = std::fgetc(f);
    } else if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') {
      ch = std::fgetc(f);
    } else {
      break;
    }
  }
  int n = -1;
  while (ch >= '0' && ch <= '9' && n < 100000) {
    n = (n < 0 ? 0 : n * 10) + (ch - '0');
    ch = std::fgetc(f);
  }
  return n;  // the single white-space character after the number is consumed
}

// A binary PPM (P6, maxval 255), as ImageMagick writes it.
inline bool read_ppm(const std::string& path, Picture& out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  const bool magic = std::fgetc(f) == 'P' && std::fgetc(f) == '6';
  out.width = magic ? ppm_header_number(f) : -1;
  out.height = magic ? ppm_header_number(f) : -1;
  const int maxval = magic ? ppm_header_number(f) : -1;
  const bool header = maxval == 255 && out.width > 0 && out.height > 0 && out.width <= 16384 &&
                      out.height <= 16384;
  bool ok = false;
  if (header) {
    out.rgb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
    ok = std::fread(out.rgb.data(), 1, out.rgb.size(), f) == out.rgb.size();
  }
  std::fclose(f);
  return ok;
}

// A picture from 32-bit 0x00RRGGBB pixels (the frame copy's output mode 3).
inline Picture picture_from_xrgb(const std::uint32_t* pixels, int width, int height) {
  Picture p{width, height, {}};
  p.rgb.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int i = 0; i < width * height; i++) {
    p.rgb.push_back(static_cast<std::uint8_t>(pixels[i] >> 16));
    p.rgb.push_back(static_cast<std::uint8_t>(pixels[i] >> 8));
    p.rgb.push_back(static_cast<std::uint8_t>(pixels[i]));
  }
  return p;
}

enum class Hue { black, red, green, blue, other };

// The gears' materials are pure enough that lit or in shadow one component dominates
// the other two by far; the background is cleared to black.
inline Hue hue_of(int r, int g, int b) {
  if (r < 8 && g < 8 && b < 8) return Hue::black;
  if (r >= 2 * g && r >= 2 * b) return Hue::red;
  if (g >= 2 * r && g >= 2 * b) return Hue::green;
  if (b >= 2 * r && b >= 2 * g) return Hue::blue;
  return Hue::other;
}

// Pixel counts and centroids, the centroids as fractions of the width and height.
struct HueArea {
  int count = 0;
  double x = 0.0;
  double y = 0.0;
};
struct PictureStats {
  HueArea red, green, blue;
  int black = 0;
  int other = 0;
  bool black_corners = true;  // 8 x 8 pixels in each corner exactly (0, 0, 0)
};

inline PictureStats picture_stats(const Picture& p) {
  PictureStats s;
  HueArea* areas[] = {nullptr, &s.red, &s.green, &s.blue, nullptr};
  for (int y = 0; y < p.height; y++) {
    for (int x = 0; x < p.width; x++) {
      const std::uint8_t* px = &p.rgb[(static_cast<size_t>(y) * static_cast<size_t>(p.width) +
                                       static_cast<size_t>(x)) * 3];
      const bool corner = (x < 8 || x >= p.width - 8) && (y < 8 || y >= p.height - 8);
      if (corner && (px[0] | px[1] | px[2]) != 0) s.black_corners = false;
      const Hue h = hue_of(px[0], px[1], px[2]);
      if (h == Hue::black) s.black++;
      if (h == Hue::other) s.other++;
      if (HueArea* a = areas[static_cast<int>(h)]; a != nullptr) {
        a->count++;
        a->x += x + 0.5;
        a->y += y + 0.5;
      }
    }
  }
  for (HueArea* a : {&s.red, &s.green, &s.blue}) {
    if (a->count == 0) continue;
    a->x /= a->count * static_cast<double>(p.width);
    a->y /= a->count * static_cast<double>(p.height);
  }
  return s;
}

// The scene under its starting view (20 degrees about x, 30 about y): black
// background, the big red gear low on the left, the green one right of it, the
// blue one above it. The centroids hardly move while the gears turn.
struct GearPlace {
  double x, y;       // expected centroid, fractions of the width and height
  double min_share;  // least part of the picture that the gear covers
};
inline constexpr GearPlace kRedPlace = {0.34, 0.66, 0.15};
inline constexpr GearPlace kGreenPlace = {0.66, 0.60, 0.04};
inline constexpr GearPlace kBluePlace = {0.34, 0.22, 0.04};
inline constexpr double kPlaceTolerance = 0.06;

// An empty string when the picture shows the three gears where they belong, else
// what is wrong.
inline std::string check_gears_scene(const PictureStats& s, int pixels) {
  std::string problems;
  auto check = [&](const char* name, const HueArea& a, const GearPlace& place) {
    char line[160];
    if (a.count < place.min_share * pixels) {
      std::snprintf(line, sizeof line, "%s gear covers %d pixels, expected at least %.0f; ", name,
                    a.count, place.min_share * pixels);
      problems += line;
    } else if (std::fabs(a.x - place.x) > kPlaceTolerance ||
               std::fabs(a.y - place.y) > kPlaceTolerance) {
      std::snprintf(line, sizeof line, "%s gear centred at (%.3f, %.3f), expected (%.2f, %.2f); ",
                    name, a.x, a.y, place.x, place.y);
      problems += line;
    }
  };
  check("red", s.red, kRedPlace);
  check("green", s.green, kGreenPlace);
  check("blue", s.blue, kBluePlace);
  if (!s.black_corners) problems += "the corners are not black; ";
  if (s.black < pixels / 3) problems += "less than a third of the picture is background; ";
  if (s.other > pixels / 100) problems += "more than 1% of the pixels are of no gear's colour; ";
  return problems;
}

// How far the gears moved between two pictures: the largest centroid shift, in
// fractions of the picture's size. Turning the gears moves it by little, turning the
// view by much.
inline double largest_shift(const PictureStats& a, const PictureStats& b) {
  double shift = 0.0;
  const HueArea* as[] = {&a.red, &a.green, &a.blue};
  const HueArea* bs[] = {&b.red, &b.green, &b.blue};
  for (int i = 0; i < 3; i++)
    shift = std::fmax(shift, std::hypot(as[i]->x - bs[i]->x, as[i]->y - bs[i]->y));
  return shift;
}

#endif
