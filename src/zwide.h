// Wide stores for the whole-frame work (clearing, the 32-bit copy): each comes in a
// vector form that uses SSE2 (part of every x86-64) and a scalar twin that writes the
// same bytes, which the handheld (no SIMD) and the tests use.
#ifndef VEXA_ZWIDE_H
#define VEXA_ZWIDE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vexa::wide {

// True where the vector forms exist; elsewhere they are their scalar twins.
#if defined(__SSE2__)
inline constexpr bool kVector = true;
#else
inline constexpr bool kVector = false;
#endif

// A 32-bit store to a 4-byte aligned address, through memcpy so that the cells keep
// their own type. Knowing the alignment, the compiler stores the word directly: on the
// handheld's ARM, without unaligned stores, memcpy to an unknown address is a call.
inline void store_word(unsigned char* p, uint32_t w) {
  std::memcpy(__builtin_assume_aligned(p, 4), &w, 4);
}

// Fills n 32-bit words from the 4-byte aligned p with w.
template <bool kUseVector>
void fill_words(unsigned char* p, uint32_t w, size_t n) {
#if defined(__SSE2__)
  if constexpr (kUseVector) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(w));
    for (unsigned char* const end = p + (n / 32) * 128; p != end; p += 128)
      for (int k = 0; k < 8; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16 * k), v);
    n %= 32;
    for (; n >= 4; n -= 4, p += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
  }
#endif
  for (; n >= 8; n -= 8, p += 32)
    for (int k = 0; k < 8; ++k) store_word(p + 4 * k, w);
  for (; n > 0; --n, p += 4) store_word(p, w);
}

// Fills count 16-bit cells from p (any even address) with cell: whole words from the
// first 4-byte boundary on, single cells at the ends. The bytes are those of count
// cell stores, whatever the widths used.
template <bool kUseVector>
void fill_cells(unsigned char* p, uint16_t cell, size_t count) {
  if (count == 0) return;
  if (reinterpret_cast<uintptr_t>(p) & 2) {
    std::memcpy(p, &cell, 2);
    p += 2;
    --count;
  }
  fill_words<kUseVector>(p, cell | (static_cast<uint32_t>(cell) << 16), count >> 1);
  if (count & 1) std::memcpy(p + (count - 1) * 2, &cell, 2);
}

}  // namespace vexa::wide

#endif
