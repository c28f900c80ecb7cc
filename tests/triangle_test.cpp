// The spinning triangle without a window: the title with its frame rate over
// successive clock readings, the turn that follows the clock, the renderer set-up and
// each turn's commands, and the picture they draw.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "list_commands.h"
#include "triangle_frame.h"
#include "triangle_picture.h"
#include "triangle_title.h"
#include "zgl.h"

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

namespace {

// ---------------------------------------------------------------- title

struct Turn {
  std::uint32_t now;  // the clock at the top of the turn, in ms
  const char* rate;   // the rate the title then shows, or nullptr: no change
};

struct TitleRun {
  const char* name;
  std::uint32_t start;  // the clock before the loop
  std::vector<Turn> turns;
};

TEST(TriangleTitle, ChangesInTheFirstTurnThenAfterMoreThanOneSecond) {
  const TitleRun runs[] = {
      // The first turn shows 0.0 at once. Exactly one second later is not more than
      // one second; then the four turns since the change (it included) in 1.001 s.
      {"first turn", 5000,
       {{5000, "0.0"}, {5400, nullptr}, {5800, nullptr}, {6000, nullptr}, {6001, "4.0"}}},
      // However late the first turn comes, it shows 0.0.
      {"late first turn", 0, {{3000, "0.0"}, {4500, "0.7"}}},
      // The count runs from the turn of the change to the current turn, excluded.
      {"turn count", 1000,
       {{1000, "0.0"},
        {1100, nullptr},
        {1200, nullptr},
        {1300, nullptr},
        {1400, nullptr},
        {1500, nullptr},
        {1600, nullptr},
        {2500, "4.7"},  // 7 turns in 1.5 s
        {2600, nullptr},
        {3501, "2.0"}}},  // 2 turns in 1.001 s
      // One frame every two seconds: every turn changes the title.
      {"slow", 0, {{0, "0.0"}, {2000, "0.5"}, {4000, "0.5"}, {6500, "0.4"}, {10500, "0.2"}}},
      // Across the wrap of the 32-bit millisecond clock (49.7 days): the time between
      // two readings is still their unsigned difference.
      {"wrap", 0xFFFFFC18u,
       {{0xFFFFFC18u, "0.0"},
        {0xFFFFFFFFu, nullptr},  // 999 ms
        {0x00000000u, nullptr},  // 1000 ms
        {0x00000001u, "3.0"},    // 3 turns in 1.001 s
        {0x000003EAu, "1.0"}}},
      // 1.003 s to 2.003 s is one second exactly in milliseconds, though the
      // difference of the two readings taken as seconds is 1.0000000000000002.
      {"one second exactly", 1003, {{1003, "0.0"}, {2003, nullptr}, {2004, "2.0"}}},
  };
  for (const TitleRun& run : runs) {
    TriangleTitle title = triangle_title_start(run.start);
    for (const Turn& turn : run.turns) {
      const std::string before = title.text;
      const bool changed = triangle_title_turn(title, turn.now);
      if (turn.rate == nullptr) {
        EXPECT_FALSE(changed) << run.name << " at " << turn.now;
        EXPECT_EQ(title.text, before) << run.name << " at " << turn.now;
      } else {
        EXPECT_TRUE(changed) << run.name << " at " << turn.now;
        EXPECT_EQ(title.text, "Spinning Triangle (" + std::string(turn.rate) + " FPS)")
            << run.name << " at " << turn.now;
      }
    }
  }
}

// A steady 100 turns a second: each change shows the turns of the last 1.01 s.
TEST(TriangleTitle, SteadyRate) {
  TriangleTitle title = triangle_title_start(0);
  std::vector<std::uint32_t> changes;
  for (std::uint32_t now = 0; now <= 5050; now += 10) {
    if (triangle_title_turn(title, now)) {
      changes.push_back(now);
      if (now != 0) {
        EXPECT_STREQ(title.text, "Spinning Triangle (100.0 FPS)") << now;
      }
    }
  }
  EXPECT_EQ(changes, (std::vector<std::uint32_t>{0, 1010, 2020, 3030, 4040, 5050}));
}

// The buffer holds the longest text the format can give, the largest double's 309
// digits and its sign included, without cutting it.
TEST(TriangleTitle, TheBufferHoldsAnyRate) {
  char text[kTitleSize];
  format_triangle_title(text, 59.96);
  EXPECT_STREQ(text, "Spinning Triangle (60.0 FPS)");
  format_triangle_title(text, -DBL_MAX);
  const std::string longest = text;
  EXPECT_EQ(longest.size(), kTitleSize - 1);
  EXPECT_EQ(longest.substr(0, 21), "Spinning Triangle (-1");
  EXPECT_EQ(longest.substr(longest.size() - 7), ".0 FPS)");
}

// ---------------------------------------------------------------- angle

// 100 degrees a second of clock time: the seconds narrowed to a float, times 100.
TEST(TriangleFrame, AngleFollowsTheClock) {
  const struct {
    std::uint32_t ticks;
    float angle;
  } cases[] = {
      {0, 0.0f},
      {10, 1.0f},
      {1000, 100.0f},
      {1234, 0x1.ed9998p+6f},  // 1.234f * 100, not 123.4f
      {3600, 360.0f},          // a full turn in 3.6 s
      {4294967295u, 429496736.0f},
  };
  for (const auto& k : cases) EXPECT_EQ(triangle_angle(k.ticks), k.angle) << k.ticks;
}

// ---------------------------------------------------------------- renderer

class TriangleFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zb = triangle_open_frame(ZB_PIXEL_XRGB32);
    ASSERT_NE(zb, nullptr);
    c = gl_get_context();
  }
  void TearDown() override {
    glClose();
    ZB_close(zb);
  }

  Picture picture_at(float angle) {
    triangle_draw_frame(angle);
    std::vector<std::uint32_t> pixels(static_cast<size_t>(kTriangleWidth) * kTriangleHeight);
    ZB_copyFrameBuffer(zb, pixels.data(), kTriangleWidth * 2);
    return picture_from_xrgb(pixels.data(), kTriangleWidth, kTriangleHeight);
  }

  static constexpr int kPixels = kTriangleWidth * kTriangleHeight;
  ZBuffer* zb = nullptr;
  GLContext* c = nullptr;
};

// The whole frame is the viewport, black is the clear colour, and nothing is enabled.
TEST_F(TriangleFrameTest, SetUp) {
  EXPECT_EQ(zb->xsize, 320);
  EXPECT_EQ(zb->ysize, 240);
  EXPECT_EQ(zb->mode, ZB_PIXEL_XRGB32);
  EXPECT_EQ(c->viewport.xmin, 0);
  EXPECT_EQ(c->viewport.ymin, 0);
  EXPECT_EQ(c->viewport.xsize, 320);
  EXPECT_EQ(c->viewport.ysize, 240);
  for (int i = 0; i < 4; i++) EXPECT_EQ(c->clear_color.v[i], 0.0f) << i;
  EXPECT_EQ(c->depth_test, 0);
  EXPECT_EQ(c->lighting_enabled, 0);
  EXPECT_EQ(c->cull_face_enabled, 0);
}

// Every turn sets both matrices anew before the triangle.
TEST_F(TriangleFrameTest, EachTurnsCommands) {
  glNewList(1, GL_COMPILE);
  triangle_draw_frame(30.0f);
  glEndList();
  const std::vector<Command> cmds = list_commands(c, 1);
  auto floats = command_of_floats;
  auto ints = command_of_ints;
  // gluPerspective(65, 4/3 as a float, 1, 100): ymax 0.6370702608074932, xmax
  // 0.8494270397248886, each narrowed to a float
  const float xmax = 0x1.b2e81ap-1f;
  const float ymax = 0x1.462e12p-1f;
  ASSERT_EQ(cmds.size(), 18u);
  expect_commands(cmds, 0,
                  {ints(OP_Clear, {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}),
                   ints(OP_MatrixMode, {GL_PROJECTION}), ints(OP_LoadIdentity, {}),
                   floats(OP_Frustum, {-xmax, xmax, -ymax, ymax, 1.0f, 100.0f}),
                   ints(OP_MatrixMode, {GL_MODELVIEW}), ints(OP_LoadIdentity, {}),
                   floats(OP_Rotate, {-90.0f, 1.0f, 0.0f, 0.0f}),
                   floats(OP_Translate, {0.0f, 0.0f, -1.0f}),
                   floats(OP_Translate, {0.0f, 14.0f, 0.0f}),
                   floats(OP_Rotate, {30.0f, 0.0f, 0.0f, 1.0f}), ints(OP_Begin, {GL_TRIANGLES}),
                   floats(OP_Color, {1.0f, 0.0f, 0.0f, 1.0f}),
                   floats(OP_Vertex, {-5.0f, 0.0f, -4.0f, 1.0f}),
                   floats(OP_Color, {0.0f, 1.0f, 0.0f, 1.0f}),
                   floats(OP_Vertex, {5.0f, 0.0f, -4.0f, 1.0f}),
                   floats(OP_Color, {0.0f, 0.0f, 1.0f, 1.0f}),
                   floats(OP_Vertex, {0.0f, 0.0f, 6.0f, 1.0f}), ints(OP_End, {})});
}

// Facing the eye, the triangle's corners are red low left, green low right and blue
// on top; turned half-way round, its back shows red and green swapped.
TEST_F(TriangleFrameTest, PictureShowsTheCornersBlendedOnBlack) {
  const struct {
    float angle;
    bool red_left;
  } cases[] = {{0.0f, true}, {30.0f, true}, {-60.0f, true}, {180.0f, false}, {230.0f, false}};
  for (const auto& k : cases) {
    const PictureStats s = picture_stats(picture_at(k.angle));
    EXPECT_EQ(check_triangle_picture(s, kPixels), "") << k.angle;
    EXPECT_EQ(s.red.x < s.blue.x, k.red_left) << k.angle;
  }
}

// Edge-on, a quarter turn away, the triangle covers no pixel.
TEST_F(TriangleFrameTest, EdgeOnItIsNotSeen) {
  for (float angle : {90.0f, 270.0f}) {
    const PictureStats s = picture_stats(picture_at(angle));
    EXPECT_EQ(s.black, kPixels) << angle;
  }
}

// The same angle draws the same picture; any turn of a few degrees changes it, also
// a turn to the mirror angle, where the shape's outline is nearly the same.
TEST_F(TriangleFrameTest, TurningChangesThePicture) {
  const Picture at0 = picture_at(0.0f);
  EXPECT_EQ(hue_changes(at0, picture_at(0.0f)), 0);
  EXPECT_GE(hue_changes(at0, picture_at(5.0f)), 100);
  EXPECT_GE(hue_changes(picture_at(40.0f), picture_at(-40.0f)), 100);
  EXPECT_GE(hue_changes(picture_at(10.0f), picture_at(190.0f)), 100);
}

TEST(TriangleOpenFrame, AFrameThatCannotBeOpenedIsReported) {
  CaptureStderr();
  ZBuffer* zb = triangle_open_frame(2);  // no such output mode
  EXPECT_EQ(GetCapturedStderr(), "ERROR: cannot open the frame.\n");
  EXPECT_EQ(zb, nullptr);
}

}  // namespace
