// The console front ends' logic without the devices: the button word from the three
// registers, the turn of the view and the loop, and gears_minimal's row copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include <GL/gl.h>

#include "blit_rows.h"
#include "button_word.h"
#include "gears.h"
#include "gears_frame.h"
#include "gp2x_gears_turn.h"

namespace {

// ---------------------------------------------------------------- button word

static_assert(fold_lone_diagonal(0xFD) == 0xFA);
static_assert(fold_lone_diagonal(0x7F) == 0xBE);
static_assert(fold_lone_diagonal(0xFC) == 0xFC);

// One value for each register that gp2x_button_word reads; a clear bit means pressed, so 0xFFFF in
// all three is the empty word.
struct Registers {
  std::uint16_t directions;  // 0x1198
  std::uint16_t buttons;     // 0x1184
  std::uint16_t more;        // 0x1186
};

// The word from a 64 KiB area that reads 0 (pressed) everywhere but in the three
// registers: nothing else may count.
std::uint32_t word_of(const Registers& r) {
  // Every word outside the three registers reads as all pressed, so reading any other offset would
  // set bits; the offsets are in bytes and are halved into indexes of the 16-bit area.
  std::vector<std::uint16_t> area(kIoAreaBytes / 2, 0);
  area[kDirectionRegister / 2] = r.directions;
  area[kButtonRegister / 2] = r.buttons;
  area[kMoreButtonsRegister / 2] = r.more;
  return gp2x_button_word(area.data());
}

TEST(ButtonWord, FromTheRegisters) {
  // The word takes the inverted low byte of the direction register as bits 0-7, the high byte of
  // 0x1184 as bits 8-15 and 0x1186 as bits 16-31: in "button 9 with up", 0xFDA5 gives 0x200 from
  // its high byte, its low byte is dropped, and up adds bit 0 for 0x201.
  const struct {
    const char* what;
    Registers registers;
    std::uint32_t word;
  } cases[] = {
      {"nothing pressed", {0xFFFF, 0xFFFF, 0xFFFF}, 0},
      {"up", {0xFFFE, 0xFFFF, 0xFFFF}, 0x1},
      {"left", {0xFFFB, 0xFFFF, 0xFFFF}, 0x4},
      {"down", {0xFFEF, 0xFFFF, 0xFFFF}, 0x10},
      {"right", {0xFFBF, 0xFFFF, 0xFFFF}, 0x40},
      {"line 1 alone reads as 0 and 2", {0xFFFD, 0xFFFF, 0xFFFF}, 0x5},
      {"line 3 alone reads as 2 and 4", {0xFFF7, 0xFFFF, 0xFFFF}, 0x14},
      {"line 5 alone reads as 4 and 6", {0xFFDF, 0xFFFF, 0xFFFF}, 0x50},
      {"line 7 alone reads as 6 and 0", {0xFF7F, 0xFFFF, 0xFFFF}, 0x41},
      {"line 1 with line 0 is not folded", {0xFFFC, 0xFFFF, 0xFFFF}, 0x3},
      {"line 7 with line 0 is not folded", {0xFF7E, 0xFFFF, 0xFFFF}, 0x81},
      {"two diagonals are not folded", {0xFFF5, 0xFFFF, 0xFFFF}, 0xA},
      {"a diagonal with a button is folded", {0xFFFD, 0xFDFF, 0xFFFF}, 0x205},
      {"all eight lines", {0xFF00, 0xFFFF, 0xFFFF}, 0xFF},
      {"the high byte of 0x1198 never shows", {0x00FF, 0xFFFF, 0xFFFF}, 0},
      {"the low byte of 0x1184 never shows", {0xFFFF, 0xFF00, 0xFFFF}, 0},
      {"the high byte of 0x1184 is bits 8-15", {0xFFFF, 0x00FF, 0xFFFF}, 0xFF00},
      {"button 9", {0xFFFF, 0xFDFF, 0xFFFF}, 0x200},
      {"button 9 with up", {0xFFFE, 0xFDA5, 0xFFFF}, 0x201},
      {"0x1186 is the high half", {0xFFFF, 0xFFFF, 0x0000}, 0xFFFF0000u},
      {"bits 16 and 31", {0xFFFF, 0xFFFF, 0x7FFE}, 0x80010000u},
      {"everything pressed", {0x0000, 0x0000, 0x0000}, 0xFFFFFFFFu},
  };
  // Each case sets all three registers, so a register read at the wrong place or a bit put in the
  // wrong place fails under the case's name.
  for (const auto& c : cases) EXPECT_EQ(word_of(c.registers), c.word) << c.what;
}

// ---------------------------------------------------------------- the view

struct ViewAngles {
  float rotx, roty;
};

// Each word in the list stands for one frame's buttons, applied in order to the shared view
// angles.
ViewAngles turned(std::initializer_list<std::uint32_t> words, ViewAngles start = {20.0f, 30.0f}) {
  view_rotx = start.rotx;
  view_roty = start.roty;
  for (std::uint32_t w : words) gears_turn_view(w);
  const ViewAngles after{view_rotx, view_roty};
  // Puts back the start angles, because later tests share these globals and expect 20, 30.
  view_rotx = 20.0f;
  view_roty = 30.0f;
  return after;
}

TEST(ViewTurn, FollowsTheDirectionBits) {
  const struct {
    const char* what;
    std::uint32_t word;
    ViewAngles after;
  } cases[] = {
      {"up", kButtonUp, {25.0f, 30.0f}},
      {"down", kButtonDown, {15.0f, 30.0f}},
      {"left", kButtonLeft, {20.0f, 35.0f}},
      {"right", kButtonRight, {20.0f, 25.0f}},
      {"a folded diagonal turns both ways", 0x5, {25.0f, 35.0f}},
      {"lines 0 and 1: only bit 0 acts", 0x3, {25.0f, 30.0f}},
      {"up and down cancel", 0x11, {20.0f, 30.0f}},
      {"left and right cancel", 0x44, {20.0f, 30.0f}},
      {"the odd lines, button 9 and the rest turn nothing", 0xFFFFFFAAu, {20.0f, 30.0f}},
  };
  // Each direction moves its angle by 5 degrees: up adds to rotx and down subtracts, left adds to
  // roty and right subtracts, so the folded diagonal 0x5 turns both.
  for (const auto& c : cases) {
    const ViewAngles a = turned({c.word});
    EXPECT_EQ(a.rotx, c.after.rotx) << c.what;
    EXPECT_EQ(a.roty, c.after.roty) << c.what;
  }
}

TEST(ViewTurn, HeldTurnsEveryFrameAndIsNotWrapped) {
  const ViewAngles held = turned({kButtonUp, kButtonUp, kButtonUp, 0, 0});
  EXPECT_EQ(held.rotx, 35.0f);  // three frames held, then released
  // 355 plus one step up is 360 and 0 minus one step right is -5: neither angle is brought back
  // into 0-360.
  const ViewAngles past = turned({kButtonUp, kButtonRight}, {355.0f, 0.0f});
  EXPECT_EQ(past.rotx, 360.0f);
  EXPECT_EQ(past.roty, -5.0f);
}

// The turn of the loop: the view turned, the frame drawn and copied whole; the turn
// with button 9 still draws and copies its frame, then ends the loop.
TEST(LoopTurn, DrawsAndCopiesThenEndsOnButton9) {
  // Each turn advances the gears' angle by 2 degrees, which the checks below count from 0.
  angle = 0.0f;
  ZBuffer* frame = gears_open_frame(320, 240, ZB_PIXEL_565);
  ASSERT_NE(frame, nullptr);
  // The 16 guard pixels past the frame must keep 0x1234, proving the copy stops at 320 x 240.
  std::vector<std::uint16_t> screen(320 * 240 + 16, 0x1234);  // 16 guard pixels at the end

  EXPECT_TRUE(gp2x_gears_turn(frame, kButtonLeft, screen.data()));
  EXPECT_EQ(angle, 2.0f);
  EXPECT_EQ(view_roty, 35.0f);
  EXPECT_EQ(screen[0], 0);  // a black corner: the whole frame was copied
  EXPECT_EQ(screen[320 * 240 - 1], 0);
  EXPECT_EQ(screen[320 * 240], 0x1234);

  // Refilled so that the second copy is seen again rather than left over from the first.
  std::fill(screen.begin(), screen.begin() + 320 * 240, 0x1234);
  // The end button makes the turn return false, yet up still turns the view from 20 to 25 and the
  // angle still goes to 4.
  EXPECT_FALSE(gp2x_gears_turn(frame, kButtonEnd | kButtonUp, screen.data()));
  EXPECT_EQ(angle, 4.0f);
  EXPECT_EQ(view_rotx, 25.0f);
  EXPECT_EQ(screen[0], 0);
  EXPECT_EQ(std::vector<std::uint16_t>(screen.begin(), screen.begin() + 320 * 240),
            std::vector<std::uint16_t>(frame->pbuf, frame->pbuf + 320 * 240));

  // Frees the drawing state and puts the shared globals back for the tests that follow.
  glClose();
  ZB_close(frame);
  view_rotx = 20.0f;
  view_roty = 30.0f;
  angle = 0.0f;
}

// ---------------------------------------------------------------- blitRows

TEST(BlitRows, CopiesEachRowToItsPitch) {
  const struct {
    int width, height, linesize, pitch;
  } cases[] = {
      {3, 2, 8, 6},     // rows packed at the destination
      {3, 2, 8, 10},    // the destination's padding stays as it was
      {4, 3, 8, 8},     // same layout on both sides
      {320, 240, 640, 640},
      {5, 0, 12, 10},   // no rows: nothing is copied
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " pitch " << c.pitch);
    // linesize is in bytes while the pixels are 16-bit, hence the halving; each pixel holds its
    // own index plus 0x100, so a row taken from the wrong place fails the compare.
    std::vector<PIXEL> pixels(static_cast<size_t>(c.height) * c.linesize / 2 + 1);
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = static_cast<PIXEL>(0x100 + i);
    ZBuffer frame{};
    frame.xsize = c.width;
    frame.ysize = c.height;
    frame.linesize = c.linesize;
    frame.pbuf = pixels.data();
    // One row more than the frame, all 0xAB, so a write past the last row is caught.
    std::vector<unsigned char> target(static_cast<size_t>(c.height + 1) * c.pitch, 0xAB);

    blitRows(&frame, target.data(), c.pitch);

    const auto* source = reinterpret_cast<const unsigned char*>(pixels.data());
    for (int y = 0; y <= c.height; y++) {
      const unsigned char* row = target.data() + static_cast<size_t>(y) * c.pitch;
      int copied = 0;
      if (y < c.height) {
        copied = 2 * c.width;
        ASSERT_EQ(std::memcmp(row, source + static_cast<size_t>(y) * c.linesize, copied), 0)
            << "row " << y;
      }
      // Only 2 * width bytes of each row are written: at 3x2 with pitch 10, bytes 6 to 9 of each
      // row and the whole extra row must still read 0xAB.
      for (int x = copied; x < c.pitch; x++)
        ASSERT_EQ(row[x], 0xAB) << "written outside the rows at " << x << "," << y;
    }
  }
}

}  // namespace
