// Writes gears_win's icon file: make_gears_icon path/to/gears_win.ico
#include <cstdio>

#include "gears_icon.h"

int main(int argc, char** argv) {
  // A wrong argument count exits with 2, set apart from the 1 of a failed write.
  if (argc != 2) {
    std::fputs("usage: make_gears_icon FILE.ico\n", stderr);
    return 2;
  }
  const std::vector<std::uint8_t> bytes = gears_icon_file();
  std::FILE* f = std::fopen(argv[1], "wb");
  // The checks short-circuit: a failed open skips the write, and a short write skips the close.
  // perror reports errno with the path.
  if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
      std::fclose(f) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
