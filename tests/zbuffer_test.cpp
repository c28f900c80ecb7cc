// The frame: opening and closing, clearing, resizing, the fills and the copy-out modes.
#include <zbuffer.h>

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Closes the frame through ZB_close when its Frame leaves scope, so every test releases its frame
// even when an ASSERT returns early; std::unique_ptr never calls the deleter on a null pointer, so
// refused opens need no special case.
struct FrameDeleter {
  void operator()(ZBuffer* zb) const { ZB_close(zb); }
};
using Frame = std::unique_ptr<ZBuffer, FrameDeleter>;

// The last argument is the pixel buffer: left null, ZB_open allocates its own (the tests then
// expect frame_buffer_allocated to be 1); given, the frame uses the caller's memory.
Frame open_frame(int w, int h, int mode, void* buf = nullptr) {
  return Frame(ZB_open(w, h, mode, 0, nullptr, nullptr, buf));
}

// Rows are found through linesize in bytes, not xsize, because a row may carry padding: at width
// 13 the linesize is 28, so pixel (13, 2) is the padding pixel at byte 2 * 28 + 26.
PIXEL& pixel(ZBuffer* zb, int x, int y) {
  return reinterpret_cast<PIXEL*>(reinterpret_cast<unsigned char*>(zb->pbuf) +
                                  y * zb->linesize)[x];
}

// Reads through memcpy so that output bytes at any alignment can be read as a native word without
// an unaligned access.
uint32_t word_at(const unsigned char* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// Two bytes per pixel rounded up to a multiple of four: 321 gives 642, rounded to 644; 323 gives
// 646, rounded to 648; 1 gives 4; 0 stays 0.
TEST(FrameOpen, LinesizeIsTwiceWidthRoundedUpToFour) {
  const struct {
    int width, linesize;
  } cases[] = {{320, 640}, {321, 644}, {322, 644}, {323, 648}, {1, 4}, {0, 0}};
  for (const auto& c : cases) {
    Frame zb = open_frame(c.width, 2, ZB_PIXEL_565);
    ASSERT_NE(zb, nullptr) << c.width;
    EXPECT_EQ(zb->linesize, c.linesize) << c.width;
    EXPECT_EQ(zb->xsize, c.width);
    EXPECT_EQ(zb->ysize, 2);
    EXPECT_EQ(zb->nb_colors, 0);
    EXPECT_EQ(zb->current_texture, nullptr);
    EXPECT_EQ(zb->frame_buffer_allocated, 1);
  }
}

TEST(FrameOpen, AcceptsOnlyModes134) {
  for (int mode : {ZB_PIXEL_565, ZB_PIXEL_XRGB32, ZB_PIXEL_RGB24}) {
    Frame zb = open_frame(8, 8, mode);
    ASSERT_NE(zb, nullptr) << mode;
    EXPECT_EQ(zb->mode, mode);
  }
  // Modes 0, 2 and 5 lie between and beside the accepted ones, and the int extremes check that no
  // range test overflows.
  for (int mode : {0, 2, 5, -1, INT_MIN, INT_MAX}) EXPECT_EQ(open_frame(8, 8, mode), nullptr) << mode;
}

// Sizes whose buffers or 16.16 coordinates would overflow int are refused (the leak
// checker of the sanitizer build sees that nothing stays allocated).
TEST(FrameOpen, RefusesNegativeAndOversizedFrames) {
  const struct {
    int w, h;
  } bad[] = {{-1, 10}, {10, -1}, {32768, 1}, {1, 32768}, {INT_MAX, INT_MAX}, {-4, -4}};
  // 32768 is the first size whose 16.16 value, 32768 << 16, no longer fits in an int.
  for (const auto& c : bad) EXPECT_EQ(open_frame(c.w, c.h, ZB_PIXEL_565), nullptr) << c.w << "x" << c.h;
  PIXEL caller[8];
  // A bad size is refused even when the caller supplies the pixels.
  EXPECT_EQ(open_frame(-1, 1, ZB_PIXEL_565, caller), nullptr);
  Frame ok = open_frame(32767, 1, ZB_PIXEL_565);
  ASSERT_NE(ok, nullptr);
  // 32767 is the largest accepted width; 2 * 32767 = 65534, rounded up to four, gives 65536.
  EXPECT_EQ(ok->linesize, 65536);
}

TEST(FrameOpen, CallerBufferStaysTheCallers) {
  // Twice the pixels a 320 by 4 frame needs.
  std::vector<PIXEL> mine(2 * 320 * 4, 0x1234);
  {
    Frame zb = open_frame(320, 4, ZB_PIXEL_565, mine.data());
    ASSERT_NE(zb, nullptr);
    EXPECT_EQ(zb->pbuf, mine.data());
    EXPECT_EQ(zb->frame_buffer_allocated, 0);
    // All three colour channels at 65535 pack to 0xFFFF in 565 form.
    ZB_clear(zb.get(), 0, 0, 1, 65535, 65535, 65535);
  }  // closing must not free the caller's buffer (the sanitizer build would report it)
  EXPECT_EQ(mine[0], 0xFFFF);
  mine[0] = 0;  // still ours to write
}

TEST(FrameResize, RoundsWidthDownToFourAndTightensRows) {
  Frame zb = open_frame(321, 10, ZB_PIXEL_XRGB32);
  ASSERT_NE(zb, nullptr);
  // 322 is rounded down to 320, and the new linesize is exactly 2 * 320 with no extra padding.
  ZB_resize(zb.get(), nullptr, 322, 100);
  EXPECT_EQ(zb->xsize, 320);
  EXPECT_EQ(zb->ysize, 100);
  EXPECT_EQ(zb->linesize, 640);
  EXPECT_EQ(zb->mode, ZB_PIXEL_XRGB32);
  EXPECT_EQ(zb->frame_buffer_allocated, 1);
  // The last depth cell and the last pixel are written, so both buffers must already hold 320 by
  // 100 cells; blue alone packs to 0x001F.
  ZB_clear(zb.get(), 1, 7, 1, 0, 0, 65535);  // the new buffers hold the new size
  EXPECT_EQ(zb->zbuf[320 * 100 - 1], 7);
  EXPECT_EQ(pixel(zb.get(), 319, 99), 0x001F);

  std::vector<PIXEL> mine(64 * 3);
  ZB_resize(zb.get(), mine.data(), 64, 3);
  EXPECT_EQ(zb->pbuf, mine.data());
  EXPECT_EQ(zb->frame_buffer_allocated, 0);
  // Switching back to a null buffer makes the frame allocate again while leaving the vector it had
  // been using alone.
  ZB_resize(zb.get(), nullptr, 8, 8);  // the caller's buffer is left alone
  EXPECT_EQ(zb->frame_buffer_allocated, 1);
}

TEST(FrameResize, SizeOutOfRangeLeavesAnEmptyFrame) {
  Frame zb = open_frame(16, 16, ZB_PIXEL_565);
  ASSERT_NE(zb, nullptr);
  // The negative width leaves a 0 by 0 frame with no depth buffer, and the following clear and
  // copy must do nothing rather than fail.
  ZB_resize(zb.get(), nullptr, -8, 16);
  EXPECT_EQ(zb->xsize, 0);
  EXPECT_EQ(zb->ysize, 0);
  EXPECT_EQ(zb->zbuf, nullptr);
  ZB_clear(zb.get(), 1, 0, 1, 0, 0, 0);  // touches nothing
  unsigned char out[4] = {9, 9, 9, 9};
  ZB_copyFrameBuffer(zb.get(), out, 8);
  EXPECT_EQ(out[0], 9);
}

TEST(FrameClear, FillsDepthThenColourIndependently) {
  Frame zb = open_frame(13, 5, ZB_PIXEL_565);  // odd width: rows carry a padding pixel
  ASSERT_NE(zb, nullptr);
  // Red and blue at 65535 with green 0 pack to 0xF81F.
  ZB_clear(zb.get(), 1, 0, 1, 65535, 0, 65535);
  for (int i = 0; i < 13 * 5; ++i) ASSERT_EQ(zb->zbuf[i], 0);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 13; ++x) ASSERT_EQ(pixel(zb.get(), x, y), 0xF81F);

  pixel(zb.get(), 13, 2) = 0xABCD;  // padding: never part of the frame
  ZB_clear(zb.get(), 1, 0x4321, 0, 0, 0, 0);
  EXPECT_EQ(zb->zbuf[13 * 5 - 1], 0x4321);
  EXPECT_EQ(pixel(zb.get(), 4, 4), 0xF81F);
  ZB_clear(zb.get(), 0, 0, 1, 0x1234, 0x5678, 0x9ABC);
  EXPECT_EQ(zb->zbuf[0], 0x4321);
  // Each channel keeps only its top bits: 0x1000 | 0x02A0 | 0x13 gives 0x12B3.
  EXPECT_EQ(pixel(zb.get(), 12, 4), (0x1234 & 0xF800) | ((0x5678 >> 5) & 0x07E0) | (0x9ABC >> 11));
  EXPECT_EQ(pixel(zb.get(), 13, 2), 0xABCD);
}

// Fills of every count up to a few groups, bounded by guard bytes on both sides.
TEST(Memset, WritesExactlyCountCells) {
  constexpr int kGuard = 8;
  for (int count = -3; count <= 21; ++count) {
    // Zero and negative counts must write nothing, so the expected span clamps to zero.
    const int n = count > 0 ? count : 0;
    // Guards on both sides plus room for 24 words, more than 21 words or cells of any fill need.
    std::vector<unsigned char> buf(2 * kGuard + 4 * 24, 0xEE);

    memset_s(buf.data() + kGuard, 0xA55A, count);
    for (size_t i = 0; i < buf.size(); ++i) {
      const bool inside = i >= kGuard && i < kGuard + 2u * n;
      // Expects the low byte 0xA5 5A's 0x5A at each cell's first address.
      ASSERT_EQ(buf[i], inside ? (i % 2 == 0 ? 0x5A : 0xA5) : 0xEE) << count << " " << i;
    }

    std::fill(buf.begin(), buf.end(), 0xEE);
    memset_l(buf.data() + kGuard, 0x01020304, count);
    for (size_t i = 0; i < buf.size(); ++i) {
      const bool inside = i >= kGuard && i < kGuard + 4u * n;
      const uint32_t word = 0x01020304;
      unsigned char expect = 0xEE;
      // Compares against the word's own bytes in memory, so the check holds on either byte order.
      if (inside) std::memcpy(&expect, reinterpret_cast<const unsigned char*>(&word) + (i - kGuard) % 4, 1);
      ASSERT_EQ(buf[i], expect) << count << " " << i;
    }

    std::fill(buf.begin(), buf.end(), 0xEE);
    // Red is passed as 0x111 and expected to land as 0x11, its low byte.
    memset_RGB24(buf.data() + kGuard, 0x111, 0x22, 0x33, count);
    static constexpr unsigned char rgb[3] = {0x11, 0x22, 0x33};
    for (size_t i = 0; i < buf.size(); ++i) {
      const bool inside = i >= kGuard && i < kGuard + 3u * n;
      ASSERT_EQ(buf[i], inside ? rgb[(i - kGuard) % 3] : 0xEE) << count << " " << i;
    }
  }
}

// A caller's buffer needs only 2-byte alignment; the sanitizer build checks the accesses.
TEST(Memset, HalfAlignedBuffers) {
  // buf is 4-aligned, so buf + 2 is 2- but not 4-aligned; 11 cells reach the last byte, and 5
  // words, 20 bytes, stay within the 22.
  alignas(4) unsigned char buf[2 + 2 * 11];
  memset_s(buf + 2, 0xFFFF, 11);
  EXPECT_EQ(buf[2 * 11 + 1], 0xFF);
  memset_l(buf + 2, 0, 5);
  EXPECT_EQ(buf[2], 0);
}

class Copy : public ::testing::Test {
 protected:
  // Four pixels of known conversion in every row: pure red, green, blue and 0x8C4A.
  static constexpr PIXEL kRow[4] = {0xF800, 0x07E0, 0x001F, 0x8C4A};
  // Each field moved to the top of its byte: for 0x8C4A, red 0x88 << 16, green 0x0440 << 5 =
  // 0x8800, blue 0x0A << 3 = 0x50.
  static constexpr uint32_t kXrgb[4] = {0x00F80000, 0x0000FC00, 0x000000F8, 0x00888850};

  Frame make(int w, int h, int mode) {
    Frame zb = open_frame(w, h, mode);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixel(zb.get(), x, y) = static_cast<PIXEL>(kRow[x % 4] ^ (y << 1));
    return zb;
  }
  static uint32_t xrgb(PIXEL p) {
    return ((p & 0xF800u) << 8) | ((p & 0x07E0u) << 5) | ((p & 0x001Fu) << 3);
  }
};

TEST_F(Copy, Mode3WhiteAndKnownColours) {
  Frame zb = open_frame(4, 1, ZB_PIXEL_XRGB32);
  uint32_t out[4];
  memset_s(zb->pbuf, 0xFFFF, 4);
  ZB_copyFrameBuffer(zb.get(), out, 8);
  // White converts to 0x00F8FCF8, not 0x00FFFFFF: the low bits of each widened field are zero.
  for (uint32_t w : out) EXPECT_EQ(w, 0x00F8FCF8u);
  std::memcpy(zb->pbuf, kRow, sizeof kRow);
  ZB_copyFrameBuffer(zb.get(), out, 8);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], kXrgb[i]) << i;
}

// Each pixel's 0xRRGGBB as three bytes in the machine's own 24-bit order.
TEST_F(Copy, Mode4KnownColoursInMachineByteOrder) {
  Frame zb = open_frame(4, 1, ZB_PIXEL_RGB24);
  std::memcpy(zb->pbuf, kRow, sizeof kRow);
  unsigned char out[12];
  ZB_copyFrameBuffer(zb.get(), out, 8);
  for (int i = 0; i < 4; ++i) {
    const unsigned char r = kXrgb[i] >> 16, g = kXrgb[i] >> 8, b = kXrgb[i];
    const unsigned char* px = out + 3 * i;
    if constexpr (std::endian::native == std::endian::little) {
      EXPECT_EQ(px[0], b) << i;
      EXPECT_EQ(px[1], g) << i;
      EXPECT_EQ(px[2], r) << i;
    } else {
      EXPECT_EQ(px[0], r) << i;
      EXPECT_EQ(px[1], g) << i;
      EXPECT_EQ(px[2], b) << i;
    }
  }
}

// Mode 4 is mode 3 with the top byte of each word dropped, for every 16-bit pixel.
TEST_F(Copy, Modes3And4DecodeToTheSameColours) {
  constexpr int kW = 256, kH = 256;
  Frame z3 = open_frame(kW, kH, ZB_PIXEL_XRGB32), z4 = open_frame(kW, kH, ZB_PIXEL_RGB24);
  // 256 * 256 pixels hold each 16-bit value exactly once.
  for (int i = 0; i < kW * kH; ++i) z3->pbuf[i] = z4->pbuf[i] = static_cast<PIXEL>(i);
  std::vector<unsigned char> out3(kW * kH * 4), out4(kW * kH * 3);
  ZB_copyFrameBuffer(z3.get(), out3.data(), 2 * kW);
  ZB_copyFrameBuffer(z4.get(), out4.data(), 2 * kW);
  // Offset of the three low-order bytes of a native word, which mode 4 must match.
  const int low = std::endian::native == std::endian::little ? 0 : 1;
  for (int i = 0; i < kW * kH; ++i) {
    ASSERT_EQ(word_at(&out3[4 * i]), xrgb(static_cast<PIXEL>(i))) << i;
    ASSERT_EQ(std::memcmp(&out3[4 * i + low], &out4[3 * i], 3), 0) << i;
  }
}

// linesize is the destination's width times two, whatever its depth: rows of 640 bytes
// in mode 1, 1280 in mode 3, 960 in mode 4 for a 320-pixel-wide destination, and the
// bytes between rows stay untouched.
TEST_F(Copy, RowPitchFollowsTheDestinationWidth) {
  const struct {
    int mode, bytes_per_pixel;
  } cases[] = {{ZB_PIXEL_565, 2}, {ZB_PIXEL_XRGB32, 4}, {ZB_PIXEL_RGB24, 3}};
  for (const auto& c : cases) {
    Frame zb = make(8, 3, c.mode);
    // The linesize of 640 passed below stands for a 320-pixel destination, so each row is 320
    // pixels of the mode's depth apart.
    const int pitch = 320 * c.bytes_per_pixel;
    std::vector<unsigned char> out(pitch * 3, 0xEE);
    ZB_copyFrameBuffer(zb.get(), out.data(), 640);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 8; ++x) {
        const unsigned char* px = &out[y * pitch + x * c.bytes_per_pixel];
        const PIXEL p = pixel(zb.get(), x, y);
        if (c.mode == ZB_PIXEL_565) {
          PIXEL got;
          std::memcpy(&got, px, 2);
          ASSERT_EQ(got, p);
        } else if (c.mode == ZB_PIXEL_XRGB32) {
          ASSERT_EQ(word_at(px), xrgb(p));
        } else {
          const uint32_t w = xrgb(p);
          const int low = std::endian::native == std::endian::little ? 0 : 1;
          ASSERT_EQ(std::memcmp(px, reinterpret_cast<const unsigned char*>(&w) + low, 3), 0);
        }
      }
      // The bytes after the eight converted pixels of each row must still hold the guard.
      for (int i = 8 * c.bytes_per_pixel; i < pitch; ++i) ASSERT_EQ(out[y * pitch + i], 0xEE);
    }
  }
}

TEST_F(Copy, HeightZeroCopiesNothing) {
  for (int mode : {ZB_PIXEL_565, ZB_PIXEL_XRGB32, ZB_PIXEL_RGB24}) {
    // A height of 0 is accepted at open, unlike a negative one.
    Frame zb = open_frame(8, 0, mode);
    ASSERT_NE(zb, nullptr);
    unsigned char out[64];
    std::memset(out, 0xEE, sizeof out);
    ZB_copyFrameBuffer(zb.get(), out, 16);
    for (unsigned char b : out) ASSERT_EQ(b, 0xEE);
  }
}

// Widths that are not a multiple of 4: whole groups only, each row read from its own
// start; below 4 nothing is converted (and nothing read or written past the buffers).
TEST_F(Copy, NarrowAndOddWidthsConvertWholeGroupsOfEachRow) {
  for (int mode : {ZB_PIXEL_XRGB32, ZB_PIXEL_RGB24}) {
    const int bpp = mode == ZB_PIXEL_XRGB32 ? 4 : 3;
    for (int w : {1, 2, 3}) {
      Frame zb = make(w, 2, mode);
      std::vector<unsigned char> out(64, 0xEE);
      ZB_copyFrameBuffer(zb.get(), out.data(), 2 * w);
      // For widths below four, neither row may write any byte.
      for (unsigned char b : out) ASSERT_EQ(b, 0xEE) << w;
    }
    Frame zb = make(6, 3, mode);  // linesize 12: rows are 12 bytes apart, 6 pixels used
    std::vector<unsigned char> out(6 * bpp * 3, 0xEE);
    ZB_copyFrameBuffer(zb.get(), out.data(), 12);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        const uint32_t w = xrgb(pixel(zb.get(), x, y));
        // Mode 3 compares the whole word, mode 4 only the three low-order bytes.
        const int low = (bpp == 3 && std::endian::native == std::endian::big) ? 1 : 0;
        ASSERT_EQ(std::memcmp(&out[(y * 6 + x) * bpp], reinterpret_cast<const unsigned char*>(&w) + low, bpp), 0)
            << mode << " " << x << "," << y;
      }
      // Pixels 4 and 5 form an incomplete group and stay unwritten.
      for (int x = 4; x < 6; ++x) ASSERT_EQ(out[(y * 6 + x) * bpp], 0xEE);
    }
  }
}

// The caller's pixel buffer and destination may be only 2-byte (or 1-byte) aligned; the
// sanitizer build checks every access.
TEST_F(Copy, HalfAlignedBuffers) {
  alignas(4) unsigned char src[2 + 8 * 2 * 2];
  alignas(4) unsigned char dst[1 + 8 * 4 * 2];
  for (int mode : {ZB_PIXEL_565, ZB_PIXEL_XRGB32, ZB_PIXEL_RGB24}) {
    // src + 2 gives a 2-byte aligned pixel buffer of exactly 8 * 2 pixels; dst + 1 a 1-byte
    // aligned destination of 64 bytes.
    Frame zb = open_frame(8, 2, mode, src + 2);
    ZB_clear(zb.get(), 0, 0, 1, 65535, 65535, 65535);
    ZB_copyFrameBuffer(zb.get(), dst + 1, 16);
    // In 565 the first byte is the low byte of 0xFFFF; in the other modes it is the first byte of
    // the converted white.
    EXPECT_EQ(dst[1], mode == ZB_PIXEL_565 ? 0xFF : 0xF8);
  }
}

TEST_F(Copy, FixedPitchCopiesRows320BytesApart) {
  Frame zb = make(8, 3, ZB_PIXEL_565);
  std::vector<unsigned char> out(320 * 3, 0xEE);
  // Rows are copied without conversion, 8 pixels making 16 bytes of each 320-byte row.
  ZB_copyBufferFixedPitch(zb.get(), out.data());
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(std::memcmp(&out[320 * y], &pixel(zb.get(), 0, y), 16), 0);
    EXPECT_EQ(out[320 * y + 16], 0xEE);
  }
}

TEST(CopyDeathTest, UnknownModeFailsTheAssertionBeforeWriting) {
  Frame zb = open_frame(8, 2, ZB_PIXEL_565);
  // Mode 2 is set after opening because ZB_open refuses it.
  zb->mode = 2;
  unsigned char out[64];
  // The expected message uses [0-9]+, which needs POSIX extended regular expressions on every
  // target.
  EXPECT_DEATH(ZB_copyFrameBuffer(zb.get(), out, 16), "zbuffer\\.cpp:[0-9]+: Assertion `0' failed");
}

TEST(Allocation, WrappersFollowTheStandardLibrary) {
  auto* z = static_cast<unsigned char*>(gl_zalloc(100));
  ASSERT_NE(z, nullptr);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(z[i], 0);
  gl_free(z);
  void* m = gl_malloc(16);
  EXPECT_NE(m, nullptr);
  gl_free(m);
  gl_free(nullptr);
  // A negative size must give null instead of being passed on as a huge unsigned request.
  EXPECT_EQ(gl_malloc(-1), nullptr);
  EXPECT_EQ(gl_zalloc(-1), nullptr);
}

}  // namespace
