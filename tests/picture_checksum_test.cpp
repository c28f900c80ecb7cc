// Pictures pinned by checksum: the gears scene drawn frame after frame under turns of
// the view, and the spinning triangle at fixed angles, copied out in every output
// mode, each copy hashed byte for byte. The same checksums hold on every target
// (x86-64, and 32-bit ARM with software floating point under qemu), so a picture that
// changes on one target only, or after a speed-up, fails here. A checksum changes only on purpose, and the commit says why.
//
// On a mismatch the test names the frame and prints its entry as the table should
// read; with VEXA_PICTURE_DIR set it also writes the frame there as a PPM picture.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <GL/gl.h>

#include "gears.h"
#include "gears_frame.h"
#include "triangle_frame.h"

namespace {

// The copies hold their 16-, 24- and 32-bit pixels in the machine's byte order. Every
// target is little-endian, so one checksum serves them all.
static_assert(std::endian::native == std::endian::little,
              "the checksums are of little-endian copies");

// FNV-1a, 64 bits: small, stable, and every byte counts.
constexpr std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = 0xcbf29ce484222325u;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3u;
  }
  return h;
}
constexpr std::array<std::uint8_t, 1> kLetterA = {'a'};
static_assert(fnv1a64({}) == 0xcbf29ce484222325u);
static_assert(fnv1a64(kLetterA) == 0xaf63dc4c8601ec8cu);

int bytes_per_pixel(int mode) {
  switch (mode) {
    case ZB_PIXEL_565: return 2;
    case ZB_PIXEL_RGB24: return 3;
    default: return 4;
  }
}

const char* mode_name(int mode) {
  switch (mode) {
    case ZB_PIXEL_565: return "565";
    case ZB_PIXEL_RGB24: return "rgb24";
    default: return "xrgb32";
  }
}

// A frame's copy in its output mode, rows packed (the line length that the frame copy
// takes is the width times two in every mode).
std::vector<std::uint8_t> copy_out(ZBuffer* zb) {
  std::vector<std::uint8_t> out(static_cast<size_t>(zb->xsize) * static_cast<size_t>(zb->ysize) *
                                static_cast<size_t>(bytes_per_pixel(zb->mode)));
  ZB_copyFrameBuffer(zb, out.data(), 2 * zb->xsize);
  return out;
}

// The copy as 8-bit RGB, for a look at a frame that fails.
std::vector<std::uint8_t> rgb_of_copy(const std::vector<std::uint8_t>& copy, int mode) {
  std::vector<std::uint8_t> rgb;
  if (mode == ZB_PIXEL_565) {
    for (size_t i = 0; i + 1 < copy.size(); i += 2) {
      std::uint16_t p;
      std::memcpy(&p, &copy[i], 2);
      rgb.insert(rgb.end(), {static_cast<std::uint8_t>((p >> 11) << 3),
                             static_cast<std::uint8_t>(((p >> 5) & 63) << 2),
                             static_cast<std::uint8_t>((p & 31) << 3)});
    }
    return rgb;
  }
  // mode 3: one word 0x00RRGGBB a pixel; mode 4: each pixel's three low bytes of such a
  // word, in the machine's byte order
  const size_t step = mode == ZB_PIXEL_XRGB32 ? 4 : 3;
  for (size_t i = 0; i + step <= copy.size(); i += step) {
    std::uint32_t w = 0;
    std::memcpy(&w, &copy[i], 3);
    rgb.insert(rgb.end(), {static_cast<std::uint8_t>(w >> 16), static_cast<std::uint8_t>(w >> 8),
                           static_cast<std::uint8_t>(w)});
  }
  return rgb;
}

// Writes DIR/NAME.ppm when VEXA_PICTURE_DIR names a folder; returns the path, or "".
std::string save_picture(const std::string& name, const std::vector<std::uint8_t>& copy,
                         int width, int height, int mode) {
  const char* dir = std::getenv("VEXA_PICTURE_DIR");
  if (dir == nullptr || *dir == '\0') return "";
  const std::string path = std::string(dir) + "/" + name + ".ppm";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return "";
  const std::vector<std::uint8_t> rgb = rgb_of_copy(copy, mode);
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  const bool written = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
  return std::fclose(f) == 0 && written ? path : "";
}

// Copies the frame out in its mode and compares the copy's checksum; `name` says which
// frame it is, and `entry` how its table line reads with the checksum in place.
::testing::AssertionResult frame_matches(ZBuffer* zb, const std::string& name,
                                         const std::string& entry, std::uint64_t expected) {
  const std::vector<std::uint8_t> copy = copy_out(zb);
  const std::uint64_t got = fnv1a64(copy);
  if (got == expected) return ::testing::AssertionSuccess();
  char line[256];
  std::snprintf(line, sizeof line, entry.c_str(), static_cast<unsigned long long>(got));
  const std::string saved = save_picture(name, copy, zb->xsize, zb->ysize, zb->mode);
  return ::testing::AssertionFailure()
         << name << ": the picture changed; its entry now reads\n    " << line
         << (saved.empty() ? "\n(set VEXA_PICTURE_DIR to a folder to have it written out)"
                           : "\nwritten to " + saved);
}

// ---- Gears frames -----------------------------------------------------------------

// One frame of a run: the view as a front end has turned it (steps of 5 degrees) and
// the checksum of the frame's copy. The gears turn 2 degrees a frame.
struct GearsFrame {
  float view_rotx;
  float view_roty;
  std::uint64_t checksum;
};

// A run: a program's frame of this size and output mode, drawn from its start. The
// first frame is the starting view; then turns about x, about y, back about x, and a
// far turn that shows the gears from behind.
struct GearsRun {
  int width;
  int height;
  int mode;
  std::array<GearsFrame, 5> frames;
};

const GearsRun kGearsRuns[] = {
    {320, 240, ZB_PIXEL_565,
     {{{20, 30, 0xcb739837f48f43f4u},
       {25, 30, 0x9e42def4e76f5f9fu},
       {25, 35, 0x8e7f1fae00c5e5edu},
       {10, 35, 0x8556f8d29d5c69fbu},
       {-25, 150, 0xc08daa1ca9a47251u}}}},
    {320, 240, ZB_PIXEL_XRGB32,
     {{{20, 30, 0x0b049451ed5aa261u},
       {25, 30, 0x649877c95c5edabdu},
       {25, 35, 0x3ba9ca9347fd5791u},
       {10, 35, 0xe49651648b934ba9u},
       {-25, 150, 0xa059ee730686b5adu}}}},
    {320, 240, ZB_PIXEL_RGB24,
     {{{20, 30, 0xb892fd39b29991f9u},
       {25, 30, 0x520d57b1d136e835u},
       {25, 35, 0x1b2e170b9c192bc9u},
       {10, 35, 0x2b0fb585be5b8a71u},
       {-25, 150, 0x70625fcff63f9645u}}}},
    {640, 480, ZB_PIXEL_XRGB32,
     {{{20, 30, 0xf5151c0301d506a5u},
       {25, 30, 0x5ac5b583d3729841u},
       {25, 35, 0x6188d0bbc5dd4745u},
       {10, 35, 0x7c2fff4f498f71a5u},
       {-25, 150, 0x8a340fad41d0dfb1u}}}},
};

class GearsPictures : public ::testing::TestWithParam<GearsRun> {
 protected:
  // The scene's globals as a program starts with them.
  static void reset_scene() {
    view_rotx = 20.0f;
    view_roty = 30.0f;
    angle = 0.0f;
    gear1 = gear2 = gear3 = 0;
  }
  void SetUp() override { reset_scene(); }
  void TearDown() override {
    if (zb != nullptr) {
      glClose();
      ZB_close(zb);
    }
    reset_scene();
  }
  ZBuffer* zb = nullptr;
};

TEST_P(GearsPictures, EveryFrameKeepsItsChecksum) {
  const GearsRun& run = GetParam();
  zb = gears_open_frame(run.width, run.height, run.mode);
  ASSERT_NE(zb, nullptr);
  const std::string size = std::to_string(run.width) + "x" + std::to_string(run.height);
  for (size_t i = 0; i < run.frames.size(); i++) {
    const GearsFrame& f = run.frames[i];
    view_rotx = f.view_rotx;
    view_roty = f.view_roty;
    gears_draw_frame();
    char entry[96];
    std::snprintf(entry, sizeof entry, "{%g, %g, 0x%%016llxu}", f.view_rotx, f.view_roty);
    EXPECT_TRUE(frame_matches(zb,
                              "gears_" + size + "_" + mode_name(run.mode) + "_frame" +
                                  std::to_string(i + 1),
                              entry, f.checksum));
  }
}

std::string run_label(const GearsRun& run) {
  return std::to_string(run.width) + "x" + std::to_string(run.height) + "_" + mode_name(run.mode);
}
std::string run_name(const ::testing::TestParamInfo<GearsRun>& info) { return run_label(info.param); }
// Test lists and failures show the run by its name, not as the record's raw bytes.
void PrintTo(const GearsRun& run, std::ostream* os) { *os << run_label(run); }

INSTANTIATE_TEST_SUITE_P(Runs, GearsPictures, ::testing::ValuesIn(kGearsRuns), run_name);

// ---- Triangle frames --------------------------------------------------------------

// One frame of the spinning triangle: its turn in degrees and the copy's checksum.
struct TriangleFrame {
  float angle;
  std::uint64_t checksum;
};

// The program's 320 x 240 frame in one output mode, drawn at fixed angles one after
// the other (each turn sets its matrices anew): facing the eye, turned part way, edge
// on (nothing drawn), from behind, and an angle of many turns as the clock gives after
// a while (10.125 s: 292.5 degrees and two whole turns).
struct TriangleRun {
  int mode;
  std::array<TriangleFrame, 6> frames;
};

const TriangleRun kTriangleRuns[] = {
    {ZB_PIXEL_565,
     {{{0, 0x2463731c2b8bf0f8u},
       {30, 0xea92b7a4e06950bbu},
       {90, 0x1100fdb97cd50325u},
       {137.5f, 0xbe812fb4560eb8b8u},
       {180, 0xdc5fc0c3df128e0bu},
       {1012.5f, 0xbce83d59770b41ddu}}}},
    {ZB_PIXEL_XRGB32,
     {{{0, 0x9b9b86a22cf215f1u},
       {30, 0xe271b7dd728030f1u},
       {90, 0x156ed4086987e325u},
       {137.5f, 0x99a965253cf4f2cdu},
       {180, 0x27f8ea48f92a87fdu},
       {1012.5f, 0x805a2a4e13c4e52du}}}},
    {ZB_PIXEL_RGB24,
     {{{0, 0xba8d36e0243be359u},
       {30, 0x453cf57595fd46e1u},
       {90, 0x326e0739b4ae7325u},
       {137.5f, 0x4fdc737fc90f3235u},
       {180, 0xfd39fb2fadd4de7du},
       {1012.5f, 0x1d47c2200a1dbee5u}}}},
};

class TrianglePictures : public ::testing::TestWithParam<TriangleRun> {
 protected:
  void TearDown() override {
    if (zb != nullptr) {
      glClose();
      ZB_close(zb);
    }
  }
  ZBuffer* zb = nullptr;
};

TEST_P(TrianglePictures, EveryAngleKeepsItsChecksum) {
  const TriangleRun& run = GetParam();
  zb = triangle_open_frame(run.mode);
  ASSERT_NE(zb, nullptr);
  for (size_t i = 0; i < run.frames.size(); i++) {
    const TriangleFrame& f = run.frames[i];
    triangle_draw_frame(f.angle);
    char entry[64];
    std::snprintf(entry, sizeof entry, "{%g, 0x%%016llxu}", f.angle);
    EXPECT_TRUE(frame_matches(zb,
                              std::string("triangle_320x240_") + mode_name(run.mode) + "_frame" +
                                  std::to_string(i + 1),
                              entry, f.checksum));
  }
}

std::string triangle_run_label(const TriangleRun& run) {
  return std::string("320x240_") + mode_name(run.mode);
}
std::string triangle_run_name(const ::testing::TestParamInfo<TriangleRun>& info) {
  return triangle_run_label(info.param);
}
void PrintTo(const TriangleRun& run, std::ostream* os) { *os << triangle_run_label(run); }

INSTANTIATE_TEST_SUITE_P(Runs, TrianglePictures, ::testing::ValuesIn(kTriangleRuns),
                         triangle_run_name);

}  // namespace
