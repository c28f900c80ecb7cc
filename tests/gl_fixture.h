// A fresh renderer on a small frame for each test.
#ifndef VEXA_TESTS_GL_FIXTURE_H
#define VEXA_TESTS_GL_FIXTURE_H

#include <gtest/gtest.h>

#include "zgl.h"

class GLTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 32;
  static constexpr int kHeight = 24;

  void SetUp() override {
    zb = ZB_open(kWidth, kHeight, ZB_PIXEL_565, 0, nullptr, nullptr, nullptr);
    ASSERT_NE(zb, nullptr);
    glInit(zb);
    c = gl_get_context();
  }

  void TearDown() override {
    if (gl_ctx != nullptr) glClose();
    ZB_close(zb);
  }

  // The cells of display list n's first block.
  const GLParam* list_cells(unsigned int n) const {
    return c->shared_state.lists[n]->first_op_buffer->ops;
  }

  ZBuffer* zb = nullptr;
  GLContext* c = nullptr;
};

#endif
