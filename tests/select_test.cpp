// Selection: render-mode switch, name stack, hit records, overflow, and the rule that
// nothing reaches the frame while selecting.
#include <vector>

#include "pipeline_fixture.h"

namespace {

// Screen depth of normalised z is z * -2^29 + 2^29 + 2^13; a hit records its complement.
unsigned hit_depth(float z) {
  return ~static_cast<unsigned>(static_cast<int>(z * -536870912.0f + 536879104.0f));
}

class SelectTest : public PipelineTest {
 protected:
  void select() {
    glSelectBuffer(kSize, buf_);
    glRenderMode(GL_SELECT);
  }
  // A counter-clockwise triangle at constant depth z.
  static void triangle(float z, float dx = 0) {
    glBegin(GL_TRIANGLES);
    glVertex3f(-0.5f + dx, -0.5f, z);
    glVertex3f(0.5f + dx, -0.5f, z);
    glVertex3f(0 + dx, 0.5f, z);
    glEnd();
  }
  std::vector<unsigned> words(int n) const { return std::vector<unsigned>(buf_, buf_ + n); }
  bool frame_is_black() {
    for (int y = 0; y < zb_->ysize; y++)
      for (int x = 0; x < zb_->xsize; x++)
        if (pixel(x, y) != 0) return false;
    return true;
  }

  static constexpr int kSize = 32;
  unsigned buf_[kSize] = {};
};

TEST_F(SelectTest, PointDepthsOnTheNearAndFarPlanes) {
  select();
  glBegin(GL_POINTS);
  glVertex3f(0, 0, -1);
  glEnd();
  glInitNames();
  glBegin(GL_POINTS);
  glVertex3f(0, 0, 1);
  glEnd();
  EXPECT_EQ(glRenderMode(GL_RENDER), 2);
  EXPECT_EQ(words(6), (std::vector<unsigned>{0, 3221217279u, 3221217279u, 0, 4294959103u, 4294959103u}));
}

TEST_F(SelectTest, RecordHoldsNamesBottomFirst) {
  select();
  glPushName(7);
  glPushName(8);
  triangle(0);
  EXPECT_EQ(glRenderMode(GL_RENDER), 1);
  EXPECT_EQ(words(5), (std::vector<unsigned>{2, hit_depth(0), hit_depth(0), 7, 8}));
}

TEST_F(SelectTest, HitsMergeUntilANameCommand) {
  select();
  glPushName(1);
  triangle(0);
  triangle(-0.5f);
  triangle(0.5f);
  glLoadName(1);  // the same name still closes the record
  triangle(0.25f);
  EXPECT_EQ(glRenderMode(GL_RENDER), 2);
  // -0.5 is the nearest: the smallest recorded depth
  EXPECT_EQ(words(8), (std::vector<unsigned>{1, hit_depth(-0.5f), hit_depth(0.5f), 1, 1, hit_depth(0.25f),
                                             hit_depth(0.25f), 1}));
}

TEST_F(SelectTest, LinesRecordTheirDepthRange) {
  select();
  glBegin(GL_LINES);
  glVertex3f(-0.5f, 0, 0.5f);
  glVertex3f(0.5f, 0, -0.25f);
  glEnd();
  glInitNames();
  glBegin(GL_LINES);  // crosses x = +w: recorded from the clipped ends
  glVertex3f(0, 0, 0);
  glVertex3f(3, 0, 0);
  glEnd();
  EXPECT_EQ(glRenderMode(GL_RENDER), 2);
  EXPECT_EQ(words(6), (std::vector<unsigned>{0, hit_depth(-0.25f), hit_depth(0.5f), 0, hit_depth(0), hit_depth(0)}));
}

TEST_F(SelectTest, ClippedTriangleMergesItsPiecesIntoOneRecord) {
  select();
  glBegin(GL_TRIANGLES);
  glVertex3f(-0.5f, -0.5f, -0.5f);
  glVertex3f(3, 0, 0.5f);  // beyond x = +w: two pieces
  glVertex3f(-0.5f, 0.5f, 0);
  glEnd();
  EXPECT_EQ(glRenderMode(GL_RENDER), 1);
  EXPECT_EQ(buf_[0], 0u);
  EXPECT_EQ(buf_[1], hit_depth(-0.5f));
  EXPECT_LT(buf_[1], buf_[2]);
  EXPECT_EQ(buf_[3], 0u);  // nothing after the single record
}

TEST_F(SelectTest, NoHitWithoutAVisiblePrimitive) {
  select();
  glEnable(GL_CULL_FACE);
  glBegin(GL_TRIANGLES);  // clockwise: culled
  glVertex3f(-0.5f, -0.5f, 0);
  glVertex3f(0, 0.5f, 0);
  glVertex3f(0.5f, -0.5f, 0);
  glEnd();
  glBegin(GL_TRIANGLES);  // zero screen area
  glVertex3f(-0.5f, 0, 0);
  glVertex3f(0, 0, 0);
  glVertex3f(0.5f, 0, 0);
  glEnd();
  glBegin(GL_TRIANGLES);  // wholly beyond the far plane
  glVertex3f(-0.5f, -0.5f, 2);
  glVertex3f(0.5f, -0.5f, 2);
  glVertex3f(0, 0.5f, 2);
  glEnd();
  glBegin(GL_POINTS);
  glVertex3f(2, 0, 0);
  glEnd();
  glBegin(GL_LINES);
  glVertex3f(2, 0, 0);
  glVertex3f(2, 1, 0);
  glEnd();
  EXPECT_EQ(glRenderMode(GL_RENDER), 0);
  EXPECT_EQ(buf_[0], 0u);
  EXPECT_EQ(buf_[1], 0u);
}

TEST_F(SelectTest, NothingReachesTheFrame) {
  select();
  glBegin(GL_TRIANGLES);
  glVertex3f(-1, -1, 0);
  glVertex3f(1, -1, 0);
  glVertex3f(0, 1, 0);
  glEnd();
  glBegin(GL_LINES);
  glVertex3f(-1, 0, 0);
  glVertex3f(3, 0, 0);
  glEnd();
  glBegin(GL_POINTS);
  glVertex3f(0, 0, 0);
  glEnd();
  EXPECT_EQ(glRenderMode(GL_RENDER), 1);
  EXPECT_TRUE(frame_is_black());
}

TEST_F(SelectTest, OverflowAndExactFit) {
  struct Case {
    int size;
    int result;
  };
  // Two records: 3 words with an empty stack, then 4 with one name.
  const Case cases[] = {{7, 2}, {6, -1}, {3, -1}, {2, 0}, {0, 0}};
  for (const Case& k : cases) {
    glSelectBuffer(k.size, buf_);
    glRenderMode(GL_SELECT);
    triangle(0);
    glPushName(5);
    triangle(0);
    triangle(0.5f);  // after an overflow nothing is recorded
    EXPECT_EQ(glRenderMode(GL_RENDER), k.result) << k.size;
  }
}

TEST_F(SelectTest, ModeSwitchResults) {
  EXPECT_EQ(glRenderMode(GL_RENDER), 0);
  select();
  triangle(0);
  // selecting again reports the pass so far and starts over at the buffer's start
  EXPECT_EQ(glRenderMode(GL_SELECT), 1);
  EXPECT_EQ(ctx()->select_ptr, buf_);
  glPushName(9);
  triangle(0);
  EXPECT_EQ(glRenderMode(GL_RENDER), 1);
  EXPECT_EQ(words(4), (std::vector<unsigned>{1, hit_depth(0), hit_depth(0), 9}));
  EXPECT_EQ(ctx()->name_stack_size, 0);  // leaving empties the stack
}

TEST_F(SelectTest, NameCommandsOutsideSelectionDoNothing) {
  glPopName();
  for (int i = 0; i < 70; i++) glPushName(i);
  glLoadName(3);
  glInitNames();
  EXPECT_EQ(ctx()->name_stack_size, 0);
}

TEST_F(SelectTest, LeavingSelectionInsideAPrimitiveRecordsNothing) {
  // The triangle drawers chosen at glBegin stay selection drawers until glEnd, but the
  // buffer is the application's again once the mode has switched back.
  select();
  glBegin(GL_TRIANGLES);
  EXPECT_EQ(glRenderMode(GL_RENDER), 0);
  glVertex3f(-0.5f, -0.5f, 0);
  glVertex3f(0.5f, -0.5f, 0);
  glVertex3f(0, 0.5f, 0);
  glEnd();
  for (unsigned w : buf_) EXPECT_EQ(w, 0u);
  EXPECT_EQ(ctx()->select_hits, 0);
}

TEST_F(SelectTest, NameCommandsInAListAreCheckedAtReplay) {
  glNewList(1, GL_COMPILE);
  glPopName();
  glEndList();
  glCallList(1);  // rendering: nothing
  select();
  EXPECT_DEATH(glCallList(1), "select\\.cpp:[0-9]+: .*c->name_stack_size>0");
  glRenderMode(GL_RENDER);
}

using SelectDeathTest = SelectTest;

TEST_F(SelectDeathTest, Misuse) {
  EXPECT_DEATH(glRenderMode(GL_FEEDBACK), "select\\.cpp:[0-9]+: .*`0'");
  EXPECT_DEATH(glRenderMode(GL_SELECT), "select\\.cpp:[0-9]+: .*c->select_buffer != NULL");
  select();
  EXPECT_DEATH(glSelectBuffer(4, buf_), "select\\.cpp:[0-9]+: .*c->render_mode != GL_SELECT");
  EXPECT_DEATH(glPopName(), "select\\.cpp:[0-9]+: .*c->name_stack_size>0");
  EXPECT_DEATH(glLoadName(1), "select\\.cpp:[0-9]+: .*c->name_stack_size>0");
  EXPECT_DEATH(
      {
        for (int i = 0; i < 65; i++) glPushName(i);
      },
      "select\\.cpp:[0-9]+: .*c->name_stack_size<MAX_NAME_STACK_DEPTH");
  for (int i = 0; i < 64; i++) glPushName(i);  // 64 fit
  EXPECT_EQ(ctx()->name_stack_size, 64);
  ctx()->render_mode = 1234;
  EXPECT_DEATH(glRenderMode(GL_RENDER), "select\\.cpp:[0-9]+: .*`0'");
  ctx()->render_mode = GL_RENDER;
}

}  // namespace
