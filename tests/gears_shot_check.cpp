// Checks screenshots of the running gears program (binary PPM files):
//   gears_shot_check scene SHOT.ppm      the three gears in their places, black around
//   gears_shot_check moved A.ppm B.ppm   the view turned between the two shots
//   gears_shot_check same A.ppm B.ppm    the view is the same in both shots
// Exit status 0 when the check holds, 1 when it does not, 2 on a usage or file error.
#include <cstdio>
#include <string>

#include "gears_picture.h"

namespace {

// Centroid shifts, in fractions of the picture's size: turning the gears moves them
// by less than 0.005, one 5-degree step of the view by 0.01 to 0.02.
constexpr double kSameView = 0.006;
constexpr double kTurnedView = 0.03;

bool load(const char* path, PictureStats& stats, int& pixels) {
  Picture p;
  if (!read_ppm(path, p)) {
    std::fprintf(stderr, "cannot read %s as a binary PPM\n", path);
    return false;
  }
  stats = picture_stats(p);
  pixels = p.width * p.height;
  std::printf("%s: %dx%d, red %d at (%.3f, %.3f), green %d at (%.3f, %.3f), "
              "blue %d at (%.3f, %.3f)\n",
              path, p.width, p.height, stats.red.count, stats.red.x, stats.red.y,
              stats.green.count, stats.green.x, stats.green.y, stats.blue.count, stats.blue.x,
              stats.blue.y);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  PictureStats a, b;
  int pixels_a = 0, pixels_b = 0;
  if (what == "scene" && argc == 3) {
    if (!load(argv[2], a, pixels_a)) return 2;
    const std::string problems = check_gears_scene(a, pixels_a);
    if (!problems.empty()) std::printf("not the gears scene: %s\n", problems.c_str());
    return problems.empty() ? 0 : 1;
  }
  if ((what == "moved" || what == "same") && argc == 4) {
    if (!load(argv[2], a, pixels_a) || !load(argv[3], b, pixels_b)) return 2;
    const double shift = largest_shift(a, b);
    std::printf("largest shift %.4f\n", shift);
    return (what == "moved" ? shift > kTurnedView : shift < kSameView) ? 0 : 1;
  }
  std::fputs("usage: gears_shot_check scene SHOT.ppm | moved A.ppm B.ppm | same A.ppm B.ppm\n",
             stderr);
  return 2;
}
