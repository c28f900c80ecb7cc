// The wide stores of the whole-frame work: the vector forms and their scalar twins
// write exactly the bytes of the plain cell-by-cell loops, at every alignment and for
// every length around their block sizes, and nothing beside them.
#include <zbuffer.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "zwide.h"

namespace {

constexpr unsigned char kGuard = 0xEE;
constexpr size_t kMargin = 40;

// Lengths around every block size of both forms (4, 8, 32 and 256 words), and some long
// ones.
std::vector<size_t> lengths() {
  std::vector<size_t> n;
  for (size_t i = 0; i <= 80; ++i) n.push_back(i);
  for (size_t i : {127u, 128u, 129u, 255u, 256u, 257u, 511u, 512u, 513u, 1000u, 76800u}) n.push_back(i);
  return n;
}

// A buffer with guard bytes, and where its writable part starts at the given offset.
struct Guarded {
  std::vector<unsigned char> bytes;
  size_t offset;
  Guarded(size_t size, size_t misalign) : bytes(size + 2 * kMargin + 16, kGuard) {
    const auto base = reinterpret_cast<uintptr_t>(bytes.data()) + kMargin;
    offset = kMargin + ((16 - base % 16) % 16) + misalign;  // from a 16-byte boundary on
  }
  unsigned char* at() { return bytes.data() + offset; }
  // Every byte outside [offset, offset + size) is still the guard.
  void expect_guards(size_t size, const char* what, size_t n) const {
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (i < offset || i >= offset + size) {
        ASSERT_EQ(bytes[i], kGuard) << what << " n=" << n << " byte " << i;
      }
    }
  }
};

template <bool kUseVector>
void check_fill_words() {
  const uint32_t word = 0x8C4A0F31u;
  for (size_t misalign : {0u, 4u, 8u, 12u}) {
    for (size_t n : lengths()) {
      Guarded g(4 * n, misalign);
      vexa::wide::fill_words<kUseVector>(g.at(), word, n);
      for (size_t i = 0; i < n; ++i) {
        uint32_t w;
        std::memcpy(&w, g.at() + 4 * i, 4);
        ASSERT_EQ(w, word) << "n=" << n << " word " << i << " misalign " << misalign;
      }
      g.expect_guards(4 * n, "fill_words", n);
    }
  }
}

template <bool kUseVector>
void check_fill_cells() {
  const uint16_t cell = 0xA55Bu;
  for (size_t misalign : {0u, 2u, 4u, 6u, 10u, 14u}) {
    for (size_t n : lengths()) {
      Guarded g(2 * n, misalign);
      vexa::wide::fill_cells<kUseVector>(g.at(), cell, n);
      for (size_t i = 0; i < n; ++i) {
        uint16_t c;
        std::memcpy(&c, g.at() + 2 * i, 2);
        ASSERT_EQ(c, cell) << "n=" << n << " cell " << i << " misalign " << misalign;
      }
      g.expect_guards(2 * n, "fill_cells", n);
    }
  }
}

TEST(WideFill, WordsScalar) { check_fill_words<false>(); }
TEST(WideFill, WordsVector) { check_fill_words<true>(); }
TEST(WideFill, CellsScalar) { check_fill_cells<false>(); }
TEST(WideFill, CellsVector) { check_fill_cells<true>(); }

// The public fills at every alignment a caller's buffer may have, odd ones included.
TEST(WideFill, MemsetAtEveryAlignment) {
  for (size_t misalign = 0; misalign < 4; ++misalign) {
    for (size_t n : lengths()) {
      Guarded g(2 * n, misalign);
      memset_s(g.at(), 0x1234F00D, static_cast<int>(n));  // only the low 16 bits count
      for (size_t i = 0; i < n; ++i) {
        uint16_t c;
        std::memcpy(&c, g.at() + 2 * i, 2);
        ASSERT_EQ(c, 0xF00D) << n << " " << i << " " << misalign;
      }
      g.expect_guards(2 * n, "memset_s", n);

      Guarded l(4 * n, misalign);
      memset_l(l.at(), 0x01020304, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        uint32_t w;
        std::memcpy(&w, l.at() + 4 * i, 4);
        ASSERT_EQ(w, 0x01020304u) << n << " " << i << " " << misalign;
      }
      l.expect_guards(4 * n, "memset_l", n);
    }
  }
}

// 0x00RRGGBB of one pixel, written out field by field.
uint32_t xrgb(uint16_t p) { return ((p & 0xF800u) << 8) | ((p & 0x07E0u) << 5) | ((p & 0x001Fu) << 3); }

template <bool kUseVector>
void check_xrgb32() {
  std::vector<uint16_t> pixels(2 + 4 * 140);
  uint32_t seed = 1;
  for (uint16_t& p : pixels) p = static_cast<uint16_t>((seed = seed * 1664525u + 1013904223u) >> 16);
  pixels[2] = 0xFFFF;
  pixels[3] = 0;
  for (size_t src_offset : {0u, 1u})  // the source may be only 2-byte aligned
    for (size_t misalign = 0; misalign < 4; ++misalign)
      for (int groups = 0; groups <= 140; groups += groups < 20 || (groups > 60 && groups < 70) ? 1 : 7) {
        const size_t size = 16 * static_cast<size_t>(groups);
        Guarded g(size, misalign);
        const uint16_t* src = pixels.data() + src_offset;
        vexa::wide::xrgb32_groups<kUseVector>(src, g.at(), groups);
        for (int i = 0; i < 4 * groups; ++i) {
          uint32_t w;
          std::memcpy(&w, g.at() + 4 * i, 4);
          ASSERT_EQ(w, xrgb(src[i])) << "groups " << groups << " pixel " << i;
        }
        g.expect_guards(size, "xrgb32", static_cast<size_t>(groups));
      }
}

TEST(WideCopy, Xrgb32Scalar) { check_xrgb32<false>(); }
TEST(WideCopy, Xrgb32Vector) { check_xrgb32<true>(); }

}  // namespace
