// The renderer's assertion: active in every build (Release defines NDEBUG, so the
// standard assert would vanish). A failure reports the condition exactly as written,
// the source file and the line on standard error, then aborts without exit handlers.
#ifndef VEXA_VX_ASSERT_H
#define VEXA_VX_ASSERT_H

[[noreturn]] void vx_assert_fail(const char* condition, const char* file, int line);

// A macro only because the condition's text and the line must be captured.
#define vx_assert(condition) \
  ((condition) ? static_cast<void>(0) : vx_assert_fail(#condition, __FILE__, __LINE__))

#endif
