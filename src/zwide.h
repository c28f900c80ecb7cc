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

// Fills n 32-bit words from the 4-byte aligned p with w: long runs in blocks of 1 KiB
// (SSE2) or 128 bytes, whose stores are written out, so that the loop costs little
// beside them.
template <bool kUseVector>
void fill_words(unsigned char* p, uint32_t w, size_t n) {
#if defined(__SSE2__)
  if constexpr (kUseVector) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(w));
    for (unsigned char* const end = p + (n / 256) * 1024; p != end; p += 1024) {
#pragma GCC unroll 64
      for (int k = 0; k < 64; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16 * k), v);
    }
    n %= 256;
    for (; n >= 4; n -= 4, p += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
  }
#endif
  for (unsigned char* const end = p + (n / 32) * 128; p != end; p += 128) {
#pragma GCC unroll 32
    for (int k = 0; k < 32; ++k) store_word(p + 4 * k, w);
  }
  n %= 32;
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

// ---- 16-bit pixels to 32-bit words 0x00RRGGBB: R = red5 << 3, G = green6 << 2,
// B = blue5 << 3, the low bits of each byte 0.

// Destinations may have any alignment.
inline void store32(unsigned char* dst, uint32_t word) { std::memcpy(dst, &word, 4); }

// Two source pixels as one word, the first in the low half, read as 16-bit cells: the
// caller's pixel buffer may be only 2-byte aligned.
inline uint32_t load_pair(const uint16_t* src) {
  return static_cast<uint32_t>(src[0]) | (static_cast<uint32_t>(src[1]) << 16);
}

struct Xrgb {
  uint32_t first, second;  // 0x00RRGGBB of the two pixels
};

// Converts both pixels of a word with one set of masks: green and blue of both land in
// gb at once, red is placed per pixel.
inline Xrgb to_xrgb(uint32_t v) {
  const uint32_t gb = ((v & 0x07E007E0u) << 5) | ((v & 0x001F001Fu) << 3);
  return {(gb & 0xFFFFu) | ((v & 0xF800u) << 8), (gb >> 16) | ((v & 0xF8000000u) >> 8)};
}

// One group of four pixels as four words.
inline void put_group_xrgb32(const uint16_t* src, unsigned char* dst) {
  const Xrgb a = to_xrgb(load_pair(src));
  const Xrgb b = to_xrgb(load_pair(src + 2));
  store32(dst, a.first);
  store32(dst + 4, a.second);
  store32(dst + 8, b.first);
  store32(dst + 12, b.second);
}

#if defined(__SSE2__)
// Eight pixels at once. Per pixel the word's bytes, lowest first, are blue, green, red
// and 0: interleaving the bytes of two vectors of 16-bit lanes, one holding blue and red
// ((p << 3) & 0x00F8 | p & 0xF800) and one green and 0 ((p >> 3) & 0x00FC), gives the
// words in pixel order.
inline void put_eight_xrgb32(const uint16_t* src, unsigned char* dst) {
  const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
  const __m128i blue_red = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), _mm_set1_epi16(0x00F8)),
                                        _mm_and_si128(p, _mm_set1_epi16(static_cast<short>(0xF800))));
  const __m128i green = _mm_and_si128(_mm_srli_epi16(p, 3), _mm_set1_epi16(0x00FC));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi8(blue_red, green));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), _mm_unpackhi_epi8(blue_red, green));
}
#endif

// Converts `groups` groups of four pixels from src (any even address) to dst (any
// address): eight pixels a step in the vector form, in blocks of 128 written out, then
// a group at a time.
template <bool kUseVector>
void xrgb32_groups(const uint16_t* src, unsigned char* dst, int groups) {
#if defined(__SSE2__)
  if constexpr (kUseVector) {
    for (; groups >= 32; groups -= 32, src += 128, dst += 512) {
#pragma GCC unroll 16
      for (int k = 0; k < 16; ++k) put_eight_xrgb32(src + 8 * k, dst + 32 * k);
    }
    for (; groups >= 2; groups -= 2, src += 8, dst += 32) put_eight_xrgb32(src, dst);
  }
#endif
  for (; groups > 0; --groups, src += 4, dst += 16) put_group_xrgb32(src, dst);
}

}  // namespace vexa::wide

#endif
