// A fresh renderer on a small 5-6-5 frame for the vertex, clip, selection and picture
// tests: the frame is cleared to black with depth 0, every matrix is the identity, so
// object coordinates are clip coordinates.
#ifndef VEXA_TESTS_PIPELINE_FIXTURE_H
#define VEXA_TESTS_PIPELINE_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "zgl.h"

class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override { open_frame(16, 16); }

  void TearDown() override {
    if (gl_ctx != nullptr) glClose();
    if (zb_ != nullptr) ZB_close(zb_);
  }

  // Replaces the fixture's frame and context by ones of the given size.
  void open_frame(int w, int h) {
    TearDown();
    zb_ = ZB_open(w, h, ZB_PIXEL_565, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(zb_, nullptr);
    glInit(zb_);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  GLContext* ctx() { return gl_get_context(); }

  PIXEL pixel(int x, int y) const { return zb_->pbuf[y * (zb_->linesize / 2) + x]; }

  // Compares the whole frame with `expected(x, y)`; on failure shows both pictures,
  // '#' for a pixel that differs.
  void expect_picture(const std::function<PIXEL(int, int)>& expected) {
    std::string got, want;
    bool same = true;
    for (int y = 0; y < zb_->ysize; y++) {
      for (int x = 0; x < zb_->xsize; x++) {
        const PIXEL g = pixel(x, y), e = expected(x, y);
        got += g == e ? (g ? 'o' : '.') : '#';
        want += e ? 'o' : '.';
        same = same && g == e;
      }
      got += '\n';
      want += '\n';
    }
    EXPECT_TRUE(same) << "expected:\n" << want << "got ('#' differs):\n" << got;
  }

  // Expects `colour` exactly where `inside(x, y)` holds and black elsewhere.
  void expect_shape(PIXEL colour, const std::function<bool(int, int)>& inside) {
    expect_picture([&](int x, int y) { return inside(x, y) ? colour : PIXEL{0}; });
  }

  ZBuffer* zb_ = nullptr;
};

// The triangles handed to the drawers, copied at the moment of the call.
struct DrawnTriangle {
  GLVertex v[3];
  bool front;
};
inline std::vector<DrawnTriangle> g_drawn;

inline void record_front(GLContext*, GLVertex* p0, GLVertex* p1, GLVertex* p2) {
  g_drawn.push_back({{*p0, *p1, *p2}, true});
}
inline void record_back(GLContext*, GLVertex* p0, GLVertex* p1, GLVertex* p2) {
  g_drawn.push_back({{*p0, *p1, *p2}, false});
}

// Routes both faces to the recorder; call after glBegin, which chooses the drawers.
inline void record_triangles(GLContext* c) {
  g_drawn.clear();
  c->draw_triangle_front = record_front;
  c->draw_triangle_back = record_back;
}

#endif
