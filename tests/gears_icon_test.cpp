// gears_win's application icon: the committed .ico is one 32 x 32 image at 24 bits
// per pixel with its mask, laid out as Windows reads it, and is what the icon maker
// makes; the resource script compiles it in as one icon group.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gears_icon.h"

namespace {

const std::string kWinDir = GEARS_WIN_DIR;

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned u16(const std::vector<std::uint8_t>& b, size_t at) {
  return b.at(at) | (b.at(at + 1) << 8);
}
unsigned u32(const std::vector<std::uint8_t>& b, size_t at) {
  return u16(b, at) | (u16(b, at + 2) << 16);
}

class IconFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ico = read_file(kWinDir + "/gears_win.ico");
    ASSERT_FALSE(ico.empty()) << "cannot read " << kWinDir << "/gears_win.ico";
  }
  std::vector<std::uint8_t> ico;
};

TEST_F(IconFile, DirectoryHasOne32By32Entry) {
  ASSERT_GE(ico.size(), 22u);
  EXPECT_EQ(u16(ico, 0), 0u);  // reserved
  EXPECT_EQ(u16(ico, 2), 1u);  // an icon, not a cursor
  EXPECT_EQ(u16(ico, 4), 1u);  // one image
  EXPECT_EQ(ico[6], 32);       // width
  EXPECT_EQ(ico[7], 32);       // height
  EXPECT_EQ(ico[8], 0);        // no palette
  EXPECT_EQ(ico[9], 0);
  EXPECT_EQ(u16(ico, 10), 1u);   // planes
  EXPECT_EQ(u16(ico, 12), 24u);  // bits per pixel
  const unsigned bytes = u32(ico, 14);
  const unsigned offset = u32(ico, 18);
  EXPECT_EQ(offset, 22u);  // right after the directory
  EXPECT_EQ(offset + bytes, ico.size());
}

TEST_F(IconFile, ImageIsA24BitBitmapWithItsMask) {
  ASSERT_EQ(ico.size(), static_cast<size_t>(kIconFileSize));
  const size_t h = 22;
  EXPECT_EQ(u32(ico, h + 0), 40u);   // BITMAPINFOHEADER
  EXPECT_EQ(u32(ico, h + 4), 32u);   // width
  EXPECT_EQ(u32(ico, h + 8), 64u);   // height: colour bitmap and mask together
  EXPECT_EQ(u16(ico, h + 12), 1u);   // planes
  EXPECT_EQ(u16(ico, h + 14), 24u);  // bits per pixel
  EXPECT_EQ(u32(ico, h + 16), 0u);   // uncompressed
  const unsigned xor_size = 32 * 32 * 3;  // rows of 96 bytes, already 4-byte aligned
  const unsigned and_size = 32 * 4;       // rows of 32 bits
  EXPECT_EQ(u32(ico, h + 20), xor_size + and_size);
  EXPECT_EQ(u32(ico, 14), 40u + xor_size + and_size);
  for (size_t at = h + 24; at < h + 40; at += 4) EXPECT_EQ(u32(ico, at), 0u) << at;
}

// A picture, not a blank: opaque pixels are coloured, transparent ones are black
// in the colour bitmap so that the mask alone decides the background.
TEST_F(IconFile, MaskAndColoursAgree) {
  ASSERT_EQ(ico.size(), static_cast<size_t>(kIconFileSize));
  const size_t colours = 22 + 40;
  const size_t mask = colours + 32 * 32 * 3;
  int opaque = 0;
  for (int row = 0; row < 32; row++) {
    for (int x = 0; x < 32; x++) {
      const std::uint8_t mask_byte = ico[mask + static_cast<size_t>(row) * 4 + x / 8];
      const bool transparent = (mask_byte >> (7 - x % 8)) & 1;
      const std::uint8_t* bgr = &ico[colours + (static_cast<size_t>(row) * 32 + x) * 3];
      const int sum = bgr[0] + bgr[1] + bgr[2];
      if (transparent) {
        EXPECT_EQ(sum, 0) << row << " " << x;
      } else {
        opaque++;
        EXPECT_GT(sum, 0) << row << " " << x;
      }
    }
  }
  EXPECT_GT(opaque, 300);
  EXPECT_LT(opaque, 900);
}

TEST_F(IconFile, IsWhatTheIconMakerMakes) {
  EXPECT_TRUE(ico == gears_icon_file()) << "remake it with make_gears_icon";
}

TEST(IconResource, ScriptNamesTheIconOnce) {
  const std::vector<std::uint8_t> bytes = read_file(kWinDir + "/gears_win.rc");
  const std::string rc(bytes.begin(), bytes.end());
  const std::string entry = "1 ICON \"gears_win.ico\"";
  const size_t at = rc.find(entry);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(rc.find(" ICON ", at + entry.size()), std::string::npos);
}

}  // namespace
