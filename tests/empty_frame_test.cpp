// Frames without pixels: a width or height of 0, opened so or left by a resize to fewer
// than 4 columns. Drawing into such a frame changes nothing and touches no memory
// outside its (empty) buffers, clearing and copying it do nothing, and selection still
// records the hits of points and lines.
//
// Each frame draws into a caller's pixel buffer and a swapped-in depth buffer that are
// nothing but guard zones: the frame's buffers are empty, so every byte must keep its
// fill. (The sanitizer build also sees any access outside the frame's own allocations.)
#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pipeline_fixture.h"

namespace {

constexpr int kGuard = 256;  // bytes before and after the pixel buffer's start, and depth cells
constexpr unsigned char kPixelFill = 0xA5;
constexpr uint16_t kDepthFill = 0x5A5A;

struct Shape {
  const char* name;
  int open_w, open_h;      // size given to ZB_open
  int resize_w, resize_h;  // size given to ZB_resize afterwards; -1: no resize
  bool resize_after_init;  // the context still holds the viewport of the larger frame
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// Every way to get a frame without pixels.
const Shape kShapes[] = {
    {"0x10", 0, 10, -1, -1, false},
    {"10x0", 10, 0, -1, -1, false},
    {"0x0", 0, 0, -1, -1, false},
    {"16x8 resized to width 2", 16, 8, 2, 8, false},
    {"16x8 resized to 3x5", 16, 8, 3, 5, false},
    {"16x8 resized to height 0", 16, 8, 16, 0, false},
    {"16x8 resized to width 2 after glInit", 16, 8, 2, 8, true},
    {"16x8 resized to height 0 after glInit", 16, 8, 16, 0, true},
};

// A frame without pixels on guard buffers. init() starts the renderer on it; a frame
// that becomes empty only after glInit is resized there.
class EmptyFrame {
 public:
  EmptyFrame(const Shape& s, int mode)
      : shape_(s), pixels_(2 * kGuard, kPixelFill), depths_(2 * kGuard, kDepthFill) {
    if (s.resize_w < 0) {
      zb_ = ZB_open(s.open_w, s.open_h, mode, 0, nullptr, nullptr, pixels_.data() + kGuard);
      swap_in_depths();
    } else {
      zb_ = ZB_open(s.open_w, s.open_h, mode, 0, nullptr, nullptr, nullptr);
      if (!s.resize_after_init) resize();
    }
  }
  ~EmptyFrame() {
    if (zb_ == nullptr) return;
    if (swapped_) zb_->zbuf = own_zbuf_;
    ZB_close(zb_);
  }
  EmptyFrame(const EmptyFrame&) = delete;
  EmptyFrame& operator=(const EmptyFrame&) = delete;

  ZBuffer* zb() const { return zb_; }

  void init() {
    glInit(zb_);
    if (shape_.resize_after_init) resize();
  }

  ::testing::AssertionResult untouched() const {
    for (size_t i = 0; i < pixels_.size(); i++)
      if (pixels_[i] != kPixelFill)
        return ::testing::AssertionFailure()
               << "pixel byte at offset " << static_cast<long>(i) - kGuard << " written";
    for (size_t i = 0; i < depths_.size(); i++)
      if (depths_[i] != kDepthFill)
        return ::testing::AssertionFailure()
               << "depth cell at offset " << static_cast<long>(i) - kGuard << " written";
    return ::testing::AssertionSuccess();
  }

 private:
  void resize() {
    if (zb_ == nullptr) return;
    ZB_resize(zb_, pixels_.data() + kGuard, shape_.resize_w, shape_.resize_h);
    swap_in_depths();
  }
  // The frame's own depth buffer (empty) is kept aside for ZB_close.
  void swap_in_depths() {
    if (zb_ == nullptr) return;
    own_zbuf_ = zb_->zbuf;
    zb_->zbuf = depths_.data() + kGuard;
    swapped_ = true;
  }

  Shape shape_;
  std::vector<unsigned char> pixels_;
  std::vector<uint16_t> depths_;
  ZBuffer* zb_ = nullptr;
  unsigned short* own_zbuf_ = nullptr;
  bool swapped_ = false;
};

// ------------------------------------------------------------------ the drawings

void corners_and_centre(int type) {
  glBegin(type);
  glVertex3f(-1, -1, 0.5f);
  glVertex3f(1, -1, -0.5f);
  glVertex3f(1, 1, 0);
  glVertex3f(-1, 1, 0.25f);
  glVertex3f(0, 0, 0);
  glVertex3f(-1, 0, -1);
  glEnd();
}

// Crosses x = +w and y = -w: the clippers make vertices of their own.
void clipped_triangle() {
  glBegin(GL_TRIANGLES);
  glVertex3f(-0.5f, 0.5f, 0);
  glVertex3f(3, 0, 0.5f);
  glVertex3f(0, -4, -0.5f);
  glEnd();
}

void clipped_line() {
  glBegin(GL_LINES);
  glVertex3f(-3, -0.25f, 0);
  glVertex3f(3, 0.25f, 0.5f);
  glEnd();
}

void every_triangle_primitive() {
  for (int type : {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS, GL_QUAD_STRIP, GL_POLYGON})
    corners_and_centre(type);
  clipped_triangle();
}

void textured_triangle() {
  unsigned char rgb[2 * 2 * 3];
  for (size_t i = 0; i < sizeof rgb; i++) rgb[i] = static_cast<unsigned char>(40 * i);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  glEnable(GL_TEXTURE_2D);
  glBegin(GL_TRIANGLES);
  glTexCoord2f(0, 0);
  glVertex3f(-1, -1, 0);
  glTexCoord2f(1, 0);
  glVertex3f(1, -1, 0);
  glTexCoord2f(0, 1);
  glVertex3f(0, 1, 0);
  glEnd();
  clipped_triangle();
}

struct Drawing {
  const char* name;
  std::function<void()> draw;
};

const std::vector<Drawing>& drawings() {
  static const std::vector<Drawing> table = {
      {"points", [] { corners_and_centre(GL_POINTS); }},
      {"lines, depth test off",
       [] {
         for (int type : {GL_LINES, GL_LINE_STRIP, GL_LINE_LOOP}) corners_and_centre(type);
         clipped_line();
       }},
      {"lines, depth test on",
       [] {
         glEnable(GL_DEPTH_TEST);
         for (int type : {GL_LINES, GL_LINE_STRIP, GL_LINE_LOOP}) corners_and_centre(type);
         clipped_line();
       }},
      {"filled, smooth", [] { every_triangle_primitive(); }},
      {"filled, flat",
       [] {
         glShadeModel(GL_FLAT);
         every_triangle_primitive();
       }},
      {"polygon mode line",
       [] {
         glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
         every_triangle_primitive();
         glEnable(GL_DEPTH_TEST);
         every_triangle_primitive();
       }},
      {"polygon mode point",
       [] {
         glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
         every_triangle_primitive();
       }},
      {"front filled, back outlined, lit",
       [] {
         glPolygonMode(GL_FRONT, GL_FILL);
         glPolygonMode(GL_BACK, GL_LINE);
         glEnable(GL_LIGHTING);
         glEnable(GL_LIGHT0);
         every_triangle_primitive();
       }},
      {"textured", [] { textured_triangle(); }},
  };
  return table;
}

class EmptyFrameTest : public ::testing::TestWithParam<Shape> {};

std::string shape_name(const ::testing::TestParamInfo<Shape>& info) {
  std::string name;
  for (const char* p = info.param.name; *p; p++)
    name += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
  return name;
}

TEST_P(EmptyFrameTest, HasNoPixels) {
  EmptyFrame frame(GetParam(), ZB_PIXEL_565);
  ASSERT_NE(frame.zb(), nullptr);
  frame.init();
  EXPECT_TRUE(frame.zb()->xsize == 0 || frame.zb()->ysize == 0);
  glClose();
}

TEST_P(EmptyFrameTest, DrawingChangesNothing) {
  for (const Drawing& d : drawings()) {
    SCOPED_TRACE(d.name);
    EmptyFrame frame(GetParam(), ZB_PIXEL_565);
    ASSERT_NE(frame.zb(), nullptr);
    frame.init();
    d.draw();
    glClose();
    EXPECT_TRUE(frame.untouched());
  }
}

TEST_P(EmptyFrameTest, ClearAndCopyDoNothing) {
  for (int mode : {ZB_PIXEL_565, ZB_PIXEL_XRGB32, ZB_PIXEL_RGB24}) {
    SCOPED_TRACE(mode);
    EmptyFrame frame(GetParam(), mode);
    ASSERT_NE(frame.zb(), nullptr);
    frame.init();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ZB_clear(frame.zb(), 1, 0xFFFF, 1, 0xFFFF, 0xFFFF, 0xFFFF);
    glClose();

    std::vector<unsigned char> display(2 * kGuard, kPixelFill);
    ZB_copyFrameBuffer(frame.zb(), display.data() + kGuard, 64);
    EXPECT_EQ(display, std::vector<unsigned char>(2 * kGuard, kPixelFill));
    EXPECT_TRUE(frame.untouched());
  }
}

// Points and lines record the same hits as on a frame with pixels: a hit needs only the
// depth. (A triangle in a frame without pixels has no screen area, so it records none,
// as any triangle of zero area does.)
std::vector<unsigned> hits_of_points_and_lines(const std::function<void()>& init, int* result) {
  std::vector<unsigned> buf(64, 0xDEADBEEF);
  init();
  glSelectBuffer(static_cast<int>(buf.size()), buf.data());
  glRenderMode(GL_SELECT);
  glPushName(1);
  corners_and_centre(GL_POINTS);
  glLoadName(2);
  corners_and_centre(GL_LINE_LOOP);
  glLoadName(3);
  clipped_line();
  *result = glRenderMode(GL_RENDER);
  glClose();
  return buf;
}

TEST_P(EmptyFrameTest, SelectionStillRecordsHits) {
  ZBuffer* reference = ZB_open(16, 16, ZB_PIXEL_565, 0, nullptr, nullptr, nullptr);
  int want_result = 0;
  const std::vector<unsigned> want = hits_of_points_and_lines([&] { glInit(reference); }, &want_result);
  ZB_close(reference);
  ASSERT_EQ(want_result, 3);

  EmptyFrame frame(GetParam(), ZB_PIXEL_565);
  ASSERT_NE(frame.zb(), nullptr);
  int result = 0;
  EXPECT_EQ(hits_of_points_and_lines([&] { frame.init(); }, &result), want);
  EXPECT_EQ(result, want_result);
  EXPECT_TRUE(frame.untouched());
}

INSTANTIATE_TEST_SUITE_P(Shapes, EmptyFrameTest, ::testing::ValuesIn(kShapes), shape_name);

}  // namespace
