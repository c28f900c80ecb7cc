/* Test-only, preloaded (LD_PRELOAD): every malloc or calloc of VEXA_FAIL_ALLOC_FROM
 * bytes or more fails as when memory runs out, so that a program's handling of a
 * failed allocation can be seen from outside. Not for sanitizer builds, whose
 * allocator must not be bypassed. */
#define _GNU_SOURCE
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);

static size_t fail_from(void) {
  static size_t limit = 0;
  if (limit == 0) {
    const char* text = getenv("VEXA_FAIL_ALLOC_FROM");
    limit = text != NULL ? (size_t)strtoull(text, NULL, 10) : SIZE_MAX;
    if (limit == 0) limit = SIZE_MAX;
  }
  return limit;
}

void* malloc(size_t size) {
  if (size >= fail_from()) {
    errno = ENOMEM;
    return NULL;
  }
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  if (size != 0 && count >= fail_from() / size) {
    errno = ENOMEM;
    return NULL;
  }
  return __libc_calloc(count, size);
}
