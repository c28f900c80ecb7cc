// Checks screenshots of the running triangle program (binary PPM files):
//   triangle_shot_check triangle SHOT.ppm     the triangle's corners blended on black
//   triangle_shot_check turned A.ppm B.ppm    the triangle turned between the two shots
// Exit status 0 when the check holds, 1 when it does not, 2 on a usage or file error.
#include <cstdio>
#include <string>

#include "triangle_picture.h"

namespace {

// Pixels whose colour class changed: a still triangle changes none, one turned by a
// few degrees some hundreds.
constexpr int kTurnedPixels = 100;

bool load(const char* path, Picture& p, PictureStats& stats) {
  if (!read_ppm(path, p)) {
    std::fprintf(stderr, "cannot read %s as a binary PPM\n", path);
    return false;
  }
  stats = picture_stats(p);
  std::printf("%s: %dx%d, red %d at (%.3f, %.3f), green %d at (%.3f, %.3f), "
              "blue %d at (%.3f, %.3f), blended %d\n",
              path, p.width, p.height, stats.red.count, stats.red.x, stats.red.y,
              stats.green.count, stats.green.x, stats.green.y, stats.blue.count, stats.blue.x,
              stats.blue.y, stats.other);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  Picture a, b;
  PictureStats sa, sb;
  if (what == "triangle" && argc == 3) {
    if (!load(argv[2], a, sa)) return 2;
    const std::string problems = check_triangle_picture(sa, a.width * a.height);
    if (!problems.empty()) std::printf("not the triangle: %s\n", problems.c_str());
    return problems.empty() ? 0 : 1;
  }
  if (what == "turned" && argc == 4) {
    if (!load(argv[2], a, sa) || !load(argv[3], b, sb)) return 2;
    if (a.width != b.width || a.height != b.height) {
      std::printf("the shots differ in size\n");
      return 1;
    }
    const int changed = hue_changes(a, b);
    std::printf("%d pixels changed their colour\n", changed);
    return changed >= kTurnedPixels ? 0 : 1;
  }
  std::fputs("usage: triangle_shot_check triangle SHOT.ppm | turned A.ppm B.ppm\n", stderr);
  return 2;
}
