#include "gears_icon.h"

#include <cmath>
#include <numbers>

namespace {

struct Rgb {
  double r, g, b;
};

struct Gear {
  double cx, cy;       // centre, in pixels
  double hole, root, tip;  // radii
  int teeth;
  double turn;         // phase of the teeth, in teeth
  Rgb colour;
};

// The gears of the scene, flattened: the big red one with the green and the blue one.
constexpr Gear kGears[] = {
    {12.0, 13.0, 3.4, 8.2, 11.4, 9, 0.0, {0.85, 0.12, 0.02}},
    {25.0, 25.2, 1.7, 4.0, 6.4, 6, 0.55, {0.05, 0.78, 0.22}},
    {25.8, 5.6, 1.4, 3.4, 5.4, 5, 0.3, {0.22, 0.25, 1.0}},
};

// Outer radius at polar angle a: root, rising flank, tip, falling flank, each a
// quarter of the tooth's pitch.
double outline(const Gear& g, double a) {
  double phase = a * g.teeth / (2.0 * std::numbers::pi) + g.turn;
  phase -= std::floor(phase);
  const double rise = g.tip - g.root;
  if (phase < 0.25) return g.root;
  if (phase < 0.5) return g.root + rise * (phase - 0.25) * 4.0;
  if (phase < 0.75) return g.tip;
  return g.tip - rise * (phase - 0.75) * 4.0;
}

bool covers(const Gear& g, double x, double y) {
  const double dx = x - g.cx;
  const double dy = y - g.cy;
  const double d = std::sqrt(dx * dx + dy * dy);
  return d >= g.hole && d <= outline(g, std::atan2(dy, dx));
}

// The topmost gear at a point, or -1. Later gears lie under earlier ones.
int gear_at(double x, double y) {
  for (int i = 0; i < static_cast<int>(std::size(kGears)); i++)
    if (covers(kGears[i], x, y)) return i;
  return -1;
}

// A pixel belongs to the gear that covers most of its 4 x 4 samples, if that is at
// least half of them; the mask has no partial transparency to blend edges with.
int gear_of_pixel(int px, int py) {
  int votes[std::size(kGears)] = {};
  for (int sy = 0; sy < 4; sy++)
    for (int sx = 0; sx < 4; sx++) {
      const int g = gear_at(px + (sx + 0.5) / 4.0, py + (sy + 0.5) / 4.0);
      if (g >= 0) votes[g]++;
    }
  int best = -1;
  int best_votes = 7;
  for (int i = 0; i < static_cast<int>(std::size(kGears)); i++)
    if (votes[i] > best_votes) best = i, best_votes = votes[i];
  return best;
}

// Light from the upper left, and a darker rim where the gear meets anything else.
Rgb shade(int gear, int px, int py, bool rim) {
  const Gear& g = kGears[gear];
  const double dx = (px + 0.5 - g.cx) / g.tip;
  const double dy = (py + 0.5 - g.cy) / g.tip;
  double light = 0.78 - 0.22 * (dx + dy);
  if (rim) light *= 0.55;
  return {g.colour.r * light, g.colour.g * light, g.colour.b * light};
}

std::uint8_t channel(double v) {
  const double c = std::round(v * 255.0);
  return static_cast<std::uint8_t>(c < 0.0 ? 0.0 : c > 255.0 ? 255.0 : c);
}

void put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, unsigned v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> gears_icon_file() {
  int owner[kIconSize][kIconSize];
  for (int y = 0; y < kIconSize; y++)
    for (int x = 0; x < kIconSize; x++) owner[y][x] = gear_of_pixel(x, y);
  auto owner_at = [&owner](int x, int y) {
    return x < 0 || y < 0 || x >= kIconSize || y >= kIconSize ? -1 : owner[y][x];
  };

  std::vector<std::uint8_t> out;
  out.reserve(kIconFileSize);

  // the icon directory with its one entry
  put16(out, 0);
  put16(out, 1);
  put16(out, 1);
  out.push_back(kIconSize);
  out.push_back(kIconSize);
  out.push_back(0);  // not a palette image
  out.push_back(0);
  put16(out, 1);   // planes
  put16(out, 24);  // bits per pixel
  put32(out, kIconImageSize);
  put32(out, kIconDirSize + kIconDirEntrySize);

  // the image: its header counts the colour bitmap and the mask, hence twice the height
  put32(out, kBitmapHeaderSize);
  put32(out, kIconSize);
  put32(out, 2 * kIconSize);
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);  // uncompressed
  put32(out, kIconXorSize + kIconAndSize);
  for (int i = 0; i < 4; i++) put32(out, 0);  // resolution and colour counts unused

  // colour bitmap, bottom row first, blue green red; black where the mask shows through
  for (int y = kIconSize - 1; y >= 0; y--) {
    for (int x = 0; x < kIconSize; x++) {
      const int g = owner[y][x];
      if (g < 0) {
        out.insert(out.end(), {0, 0, 0});
        continue;
      }
      const bool rim = owner_at(x - 1, y) != g || owner_at(x + 1, y) != g ||
                       owner_at(x, y - 1) != g || owner_at(x, y + 1) != g;
      const Rgb c = shade(g, x, y, rim);
      out.insert(out.end(), {channel(c.b), channel(c.g), channel(c.r)});
    }
  }
  // mask, bottom row first, leftmost pixel in the top bit; 1 is transparent
  for (int y = kIconSize - 1; y >= 0; y--) {
    std::uint32_t bits = 0;
    for (int x = 0; x < kIconSize; x++)
      if (owner[y][x] < 0) bits |= 0x80000000u >> x;
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
  return out;
}
