// The host build's stand-in for SDL's main wrapper on Windows, doing what gears_win
// relies on: standard output and error go to "stdout.txt" and "stderr.txt" in the
// working directory, each removed at exit when it stayed empty; SDL is shut down at
// exit; SDL_main is called and the process ends with its result, as the real wrapper
// does (a failed start is not reported as success).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

extern "C" int SDL_main(int argc, char** argv);

namespace {

constexpr const char* kStdoutFile = "stdout.txt";
constexpr const char* kStderrFile = "stderr.txt";

// Whether each stream went into its file. A failed freopen has closed the stream
// already, and a file of that name that exists is not ours to remove.
bool stdout_redirected = false;
bool stderr_redirected = false;

void close_and_remove_if_empty(std::FILE* stream, const char* path) {
  std::fclose(stream);
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return;
  const bool empty = std::fgetc(file) == EOF;
  std::fclose(file);
  if (empty) std::remove(path);
}

void at_exit() {
  SDL_Quit();
  if (stdout_redirected) close_and_remove_if_empty(stdout, kStdoutFile);
  if (stderr_redirected) close_and_remove_if_empty(stderr, kStderrFile);
}

}  // namespace

int main(int argc, char** argv) {
  // A file that cannot be created leaves that stream closed: its output is lost, as
  // it would be on Windows without a console.
  stdout_redirected = std::freopen(kStdoutFile, "w", stdout) != nullptr;
  if (stdout_redirected) std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  stderr_redirected = std::freopen(kStderrFile, "w", stderr) != nullptr;
  if (stderr_redirected) std::setvbuf(stderr, nullptr, _IONBF, 0);
  std::atexit(at_exit);
  std::exit(SDL_main(argc, argv));
}
