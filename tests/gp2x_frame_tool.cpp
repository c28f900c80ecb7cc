// The console front ends' screen as a file (320 x 240 16-bit 5-6-5 pixels, rows 640
// bytes apart, as in a stand-in /dev/fb0), for the end-to-end tests and the demo:
//   gp2x_frame_tool expected ROTX ROTY OUT  the screen after the gears set-up, the view
//                                           at ROTX, ROTY degrees and one frame drawn
//   gp2x_frame_tool scene FILE              status 0 when FILE shows the three gears
//   gp2x_frame_tool ppm FILE OUT            FILE as a binary PPM picture
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gears_frame.h"
#include "gears_picture.h"
#include "gp2x_screen.h"

namespace {

constexpr int kWidth = kScreenWidth;
constexpr int kHeight = kScreenHeight;

bool read_screen(const char* path, std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  bytes.assign(kScreenBytes + 1, 0);
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  bytes.resize(kScreenBytes);
  return n == kScreenBytes;  // a longer file is not a screen either
}

bool write_file(const char* path, const void* data, size_t size, const std::string& header = "") {
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size();
  ok = std::fwrite(data, 1, size, f) == size && ok;
  return std::fclose(f) == 0 && ok;
}

// 5-6-5 pixels (little-endian) to 8-bit RGB, each field's top bits repeated below.
Picture picture_from_565(const std::vector<std::uint8_t>& bytes) {
  Picture p{kWidth, kHeight, {}};
  p.rgb.reserve(static_cast<size_t>(kWidth) * kHeight * 3);
  for (size_t i = 0; i < kScreenBytes; i += 2) {
    const unsigned pixel = bytes[i] | (bytes[i + 1] << 8);
    const unsigned r = pixel >> 11, g = (pixel >> 5) & 0x3F, b = pixel & 0x1F;
    p.rgb.push_back(static_cast<std::uint8_t>((r << 3) | (r >> 2)));
    p.rgb.push_back(static_cast<std::uint8_t>((g << 2) | (g >> 4)));
    p.rgb.push_back(static_cast<std::uint8_t>((b << 3) | (b >> 2)));
  }
  return p;
}

int expected(float rotx, float roty, const char* out) {
  ZBuffer* frame = gears_open_frame(kWidth, kHeight, ZB_PIXEL_565);
  if (frame == nullptr) return 1;
  const Screen screen = gears_screen(frame, rotx, roty, 0.0f);
  ZB_close(frame);
  if (!write_file(out, screen.data(), screen.size())) {
    std::fprintf(stderr, "cannot write %s\n", out);
    return 1;
  }
  return 0;
}

int usage() {
  std::fputs("usage: gp2x_frame_tool expected ROTX ROTY OUT | scene FILE | ppm FILE OUT\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "expected") == 0)
    return expected(std::strtof(argv[2], nullptr), std::strtof(argv[3], nullptr), argv[4]);
  if ((argc == 3 && std::strcmp(argv[1], "scene") == 0) ||
      (argc == 4 && std::strcmp(argv[1], "ppm") == 0)) {
    std::vector<std::uint8_t> bytes;
    if (!read_screen(argv[2], bytes)) {
      std::fprintf(stderr, "%s is not a %zu-byte screen\n", argv[2], kScreenBytes);
      return 1;
    }
    const Picture picture = picture_from_565(bytes);
    if (argv[1][0] == 'p') {
      const std::string header = "P6\n320 240\n255\n";
      return write_file(argv[3], picture.rgb.data(), picture.rgb.size(), header) ? 0 : 1;
    }
    const std::string problems = check_gears_scene(picture_stats(picture), kWidth * kHeight);
    if (problems.empty()) return 0;
    std::fprintf(stderr, "%s does not show the gears: %s\n", argv[2], problems.c_str());
    return 1;
  }
  return usage();
}
