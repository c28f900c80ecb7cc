// The two ways the core reports trouble: a fatal error that ends the process with a
// message (exit handlers run), and a failed assertion for misuse of the interface
// (abort: no exit handler runs, nothing more is drawn).
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "zgl.h"

void gl_fatal_error(const char* format, ...) {
  std::fputs("Vexa: fatal error: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);  // also after a message that ends with one
  std::exit(1);
}

void vx_assert_fail(const char* condition, const char* file, int line) {
  const char* slash = std::strrchr(file, '/');
  const char* module = slash != nullptr ? slash + 1 : file;
  std::fprintf(stderr, "%s:%d: Assertion `%s' failed.\n", module, line, condition);
  std::fflush(stderr);
  std::abort();
}
