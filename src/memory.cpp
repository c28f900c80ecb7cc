// Every byte the renderer allocates goes through these three wrappers.
#include <zbuffer.h>

#include <cstdlib>

void* gl_malloc(int size) {
  if (size < 0) return nullptr;  // would become a huge size_t
  return std::malloc(static_cast<size_t>(size));
}

void* gl_zalloc(int size) {
  if (size < 0) return nullptr;
  return std::calloc(1, static_cast<size_t>(size));
}

void gl_free(void* p) { std::free(p); }
