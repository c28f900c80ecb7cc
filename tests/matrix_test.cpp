// The matrix stacks and transformation commands, through the gl* entry points: the
// composition order C = C×M, column-major loading, rotations (including axes whose
// squared length overflows or underflows), the frustum, stack capacities and the flag
// that tells glBegin to recompute the derived matrices.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "death_regex.h"
#include "gl_fixture.h"

namespace {

// Fills a row-major matrix row after row from up to 16 values; entries not given stay zero.
M4 rows(std::initializer_list<float> v) {
  M4 r{};
  int i = 0;
  for (float f : v) r.m[i / 4][i % 4] = f, i++;
  return r;
}

// Compares raw bytes, so 0 and -0 count as different and only an exact result passes.
bool same_bits(const M4& a, const M4& b) { return std::memcmp(&a, &b, sizeof(M4)) == 0; }

// Multiplies the matrix by v taken as a column vector.
V4 apply(const M4& m, V4 v) {
  V4 r;
  gl_M4_MulV4(&r, &m, &v);
  return r;
}

void expect_near(const M4& actual, const M4& expected, float tol) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tol) << "element " << i << "," << j;
}

// Neither matrix is symmetric, so swapping a product's operands or transposing a load changes the
// result.
const M4 kA = rows({0.3f, -1.7f, 2.1f, 0.9f, 1.1f, 0.25f, -0.6f, 3.3f,
                    -2.2f, 0.8f, 1.9f, -0.4f, 0.5f, 1.3f, -0.7f, 2.6f});
const M4 kB = rows({1.5f, 0.2f, -0.3f, 4.1f, -0.9f, 2.4f, 0.7f, 0.1f,
                    0.6f, -1.1f, 3.2f, -2.5f, 0.05f, 0.45f, -0.35f, 1.0f});

// Loads a row-major matrix through glLoadMatrixf, which takes it column after column.
void load(const M4& m) {
  // Column k of m goes to cm[4k] to cm[4k + 3], that is cm[4k + r] = m[r][k].
  float cm[16];
  for (int r = 0; r < 4; r++)
    for (int k = 0; k < 4; k++) cm[4 * k + r] = m.m[r][k];
  glLoadMatrixf(cm);
}

class Matrix : public GLTest {
 protected:
  // Stacks 0, 1 and 2 are model-view, projection and texture, matching the values glMatrixMode
  // sets below.
  const M4& top(int n) const { return *c->matrix_stack_ptr[n]; }
  const M4& current() const { return top(c->matrix_mode); }
  // Counts the entries from the stack's base to its top, so a stack holding one matrix has depth
  // 1.
  long depth(int n) const { return c->matrix_stack_ptr[n] - c->matrix_stack[n] + 1; }
};

// After init the capacities are 32, 8 and 8, and the recompute flag is already raised.
TEST_F(Matrix, AfterInitEveryStackHoldsOneIdentity) {
  M4 id;
  gl_M4_Id(&id);
  EXPECT_EQ(c->matrix_mode, 0);
  EXPECT_EQ(c->matrix_model_projection_updated, 1);
  const int capacity[3] = {32, 8, 8};
  for (int n = 0; n < 3; n++) {
    EXPECT_TRUE(same_bits(top(n), id)) << n;
    EXPECT_EQ(depth(n), 1) << n;
    EXPECT_EQ(c->matrix_stack_depth_max[n], capacity[n]) << n;
  }
}

// Each command changes only the stack the mode selects: projection gets the scale, texture gets
// the translation, and model-view stays identity.
TEST_F(Matrix, ModeSelectsTheStackEveryCommandActsOn) {
  glMatrixMode(GL_PROJECTION);
  EXPECT_EQ(c->matrix_mode, 1);
  glScalef(2, 3, 4);
  glMatrixMode(GL_TEXTURE);
  EXPECT_EQ(c->matrix_mode, 2);
  glTranslatef(5, 6, 7);
  glMatrixMode(GL_MODELVIEW);
  EXPECT_EQ(c->matrix_mode, 0);

  M4 id;
  gl_M4_Id(&id);
  EXPECT_TRUE(same_bits(top(0), id));
  EXPECT_TRUE(same_bits(top(1), rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1})));
  EXPECT_TRUE(same_bits(top(2), rows({1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1})));
}

// A mode value the code does not accept dies on an assertion of 0.
TEST_F(Matrix, UnknownModeFailsItsAssertion) {
  EXPECT_DEATH(glMatrixMode(0x1703), assertion_regex("matrix.cpp", "0"));
}

// Element [r][k] comes from v[4k + r]. For example, v[1] lands at row 1, column 0, and v[4] lands
// at row 0, column 1.
TEST_F(Matrix, LoadMatrixTakesItsValuesColumnAfterColumn) {
  float v[16];
  for (int i = 0; i < 16; i++) v[i] = static_cast<float>(i);
  glLoadMatrixf(v);
  EXPECT_TRUE(same_bits(current(), rows({0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15})));
  EXPECT_EQ(current().m[0][3], 12.0f);  // an OpenGL translation lands in column 3
}

// The result is current × argument, bit for bit what gl_M4_Mul(A, B) gives, so the argument acts
// on vertices first.
TEST_F(Matrix, MultMatrixComposesOnTheRight) {
  load(kA);
  float cm[16];
  for (int r = 0; r < 4; r++)
    for (int k = 0; k < 4; k++) cm[4 * k + r] = kB.m[r][k];
  glMultMatrixf(cm);
  M4 expected;
  gl_M4_Mul(&expected, &kA, &kB);
  EXPECT_TRUE(same_bits(current(), expected));
}

// Each command multiplies on the right, so the last one issued is the first applied to a vertex.
TEST_F(Matrix, LaterCommandsActOnVerticesFirst) {
  glTranslatef(1, 2, 3);
  glRotatef(90, 0, 0, 1);
  V4 p = apply(current(), V4{{1, 0, 0, 1}});  // rotated to (0, 1, 0), then moved
  EXPECT_NEAR(p.v[0], 1, 1e-6);
  EXPECT_NEAR(p.v[1], 3, 1e-6);
  EXPECT_NEAR(p.v[2], 3, 1e-6);

  glLoadIdentity();
  glRotatef(90, 0, 0, 1);
  glTranslatef(1, 2, 3);
  p = apply(current(), V4{{1, 0, 0, 1}});  // moved to (2, 2, 3), then rotated
  EXPECT_NEAR(p.v[0], -2, 1e-6);
  EXPECT_NEAR(p.v[1], 2, 1e-6);
  EXPECT_NEAR(p.v[2], 3, 1e-6);
}

// Translate then scale leaves the translation column at 1, 2, 3. Scale then translate scales it to
// 2, 4, 6.
TEST_F(Matrix, ScaleAndTranslateInEitherOrder) {
  glScalef(2, 3, 4);
  EXPECT_TRUE(same_bits(current(), rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1})));

  glLoadIdentity();
  glTranslatef(1, 2, 3);
  glScalef(2, 2, 2);
  EXPECT_TRUE(same_bits(current(), rows({2, 0, 0, 1, 0, 2, 0, 2, 0, 0, 2, 3, 0, 0, 0, 1})));

  glLoadIdentity();
  glScalef(2, 2, 2);
  glTranslatef(1, 2, 3);
  EXPECT_TRUE(same_bits(current(), rows({2, 0, 0, 2, 0, 2, 0, 4, 0, 0, 2, 6, 0, 0, 0, 1})));
}

struct RotationCase {
  float angle, x, y, z;
  V4 in, out;
};

TEST_F(Matrix, RotationsTurnCounterClockwiseAboutTheirAxis) {
  // h is cos 45° = sin 45°, a unit vector's component halfway between two axes.
  const float h = 0.70710678f;
  const RotationCase cases[] = {
      {90, 0, 0, 1, {{1, 0, 0, 1}}, {{0, 1, 0, 1}}},
      {90, 0, 0, -1, {{1, 0, 0, 1}}, {{0, -1, 0, 1}}},
      {90, 1, 0, 0, {{0, 1, 0, 1}}, {{0, 0, 1, 1}}},
      {90, 0, 1, 0, {{0, 0, 1, 1}}, {{1, 0, 0, 1}}},
      {120, 1, 1, 1, {{1, 0, 0, 1}}, {{0, 1, 0, 1}}},
      {120, 1, 1, 1, {{0, 1, 0, 1}}, {{0, 0, 1, 1}}},
      {120, 1, 1, 1, {{0, 0, 1, 1}}, {{1, 0, 0, 1}}},
      {90, 1, 1, 0, {{0, 0, 1, 1}}, {{h, -h, 0, 1}}},
      {-90, 2, -2, 0, {{0, 0, 1, 1}}, {{h, h, 0, 1}}},
      // Axes whose squared length overflows float still rotate.
      {120, 1e20f, 1e20f, 1e20f, {{1, 0, 0, 1}}, {{0, 1, 0, 1}}},
      {90, 3e38f, 3e38f, 0, {{0, 0, 1, 1}}, {{h, -h, 0, 1}}},
      {90, 3e38f, 1, 0, {{0, 1, 0, 1}}, {{0, 0, 1, 1}}},
  };
  // Each case restarts from identity, so the matrix is the rotation alone and maps in straight to
  // out.
  for (const RotationCase& t : cases) {
    glLoadIdentity();
    glRotatef(t.angle, t.x, t.y, t.z);
    const V4 p = apply(current(), t.in);
    for (int i = 0; i < 4; i++)
      EXPECT_NEAR(p.v[i], t.out.v[i], 2e-7)
          << "angle " << t.angle << " axis " << t.x << "," << t.y << "," << t.z << " comp " << i;
  }
}

// Scaling the axis by 5 gives identical bits. An axis whose squares overflow float matches the
// small axis within 1e-6.
TEST_F(Matrix, OnlyTheAxisDirectionCounts) {
  glRotatef(90, 0, 0, 1);
  const M4 unit = current();
  glLoadIdentity();
  glRotatef(90, 0, 0, 5);
  EXPECT_TRUE(same_bits(current(), unit));

  glLoadIdentity();
  glRotatef(33, 1, 2, 3);
  const M4 small = current();
  glLoadIdentity();
  glRotatef(33, 1e19f, 2e19f, 3e19f);  // squares overflow: computed in double
  expect_near(current(), small, 1e-6f);
}

// An all-zero axis leaves the matrix untouched but still raises the flag.
TEST_F(Matrix, ZeroAxisKeepsTheMatrixAndRaisesTheFlag) {
  load(kA);
  c->matrix_model_projection_updated = 0;
  glRotatef(45, 0, 0, 0);
  EXPECT_TRUE(same_bits(current(), kA));
  EXPECT_EQ(c->matrix_model_projection_updated, 1);
}

// Unlike the all-zero axis, components of 1e-30 leave both the matrix and the flag as they were.
TEST_F(Matrix, AxisWhoseSquaresUnderflowChangesNothing) {
  load(kA);
  c->matrix_model_projection_updated = 0;
  glRotatef(45, 1e-30f, 1e-30f, 0);
  EXPECT_TRUE(same_bits(current(), kA));
  EXPECT_EQ(c->matrix_model_projection_updated, 0);
}

// Here l, r = ±1, b, t = ±0.75, near = 5 and far = 60. This gives 2·5/2 = 5, 2·5/1.5 ≈ 6.666667,
// -(60+5)/55 ≈ -1.181818, -2·60·5/55 ≈ -10.909091, and -1 in row 3. zeros_at marks the places that
// must hold exact zeros.
TEST_F(Matrix, FrustumMatrix) {
  glFrustum(-1, 1, -0.75, 0.75, 5, 60);
  const M4& m = current();
  EXPECT_EQ(m.m[0][0], 5.0f);
  EXPECT_FLOAT_EQ(m.m[1][1], 6.666667f);
  EXPECT_FLOAT_EQ(m.m[2][2], -1.181818f);
  EXPECT_FLOAT_EQ(m.m[2][3], -10.909091f);
  EXPECT_EQ(m.m[3][2], -1.0f);
  const M4 zeros_at = rows({0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 0, 1});
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      if (zeros_at.m[i][j] != 0.0f) {
        EXPECT_EQ(m.m[i][j], 0.0f) << i << "," << j;
      }

  // The elements that carry 2·near are formed in double: 2·0.1/0.3 rounds once.
  glLoadIdentity();
  // r − l is taken in float as 0.4f − 0.1f. Element [0][0] must equal 2·near over that in double,
  // rounded to float once. Element [0][2] is (r + l)/(r − l) computed in float.
  glFrustum(0.1, 0.4, 0.1, 0.4, 0.1, 1);
  const float rl = 0.4f - 0.1f;
  EXPECT_EQ(current().m[0][0],
            static_cast<float>(2.0 * static_cast<double>(0.1f) / static_cast<double>(rl)));
  EXPECT_EQ(current().m[0][2], (0.4f + 0.1f) / rl);
}

TEST_F(Matrix, FrustumComposesIntoTheCurrentStack) {
  glTranslatef(0, 0, -10);  // model-view: the projection stack is not implied
  glFrustum(-1, 1, -1, 1, 1, 100);
  EXPECT_EQ(current().m[3][2], -1.0f);
  EXPECT_EQ(current().m[3][3], 0.0f);
  EXPECT_NE(current().m[2][3], -10.0f);  // the translation was multiplied through
  M4 id;
  gl_M4_Id(&id);
  EXPECT_TRUE(same_bits(top(1), id));
}

struct StackCase {
  int mode;
  int capacity;
};

// Pushing capacity − 1 times fills the stack; one more push dies, and after popping back to one,
// one more pop dies. Each death runs in a child process, so the parent's stack is unchanged and
// the loop goes on.
TEST_F(Matrix, StacksHoldTheirCapacityAndNoMore) {
  const StackCase cases[] = {{GL_MODELVIEW, 32}, {GL_PROJECTION, 8}, {GL_TEXTURE, 8}};
  for (const StackCase& s : cases) {
    glMatrixMode(s.mode);
    const int n = c->matrix_mode;
    for (int i = 1; i < s.capacity; i++) glPushMatrix();
    EXPECT_EQ(depth(n), s.capacity);
    EXPECT_DEATH(glPushMatrix(),
                 assertion_regex("matrix.cpp", "(c->matrix_stack_ptr[n] - c->matrix_stack[n] + 1 ) "
                                               "< c->matrix_stack_depth_max[n]"));
    for (int i = 1; i < s.capacity; i++) glPopMatrix();
    EXPECT_EQ(depth(n), 1);
    EXPECT_DEATH(glPopMatrix(),
                 assertion_regex("matrix.cpp", "c->matrix_stack_ptr[n] > c->matrix_stack[n]"));
  }
}

// A push copies the top, so the new top starts equal, and the pop discards every later change,
// returning the exact bits.
TEST_F(Matrix, PopRestoresThePushedMatrixBitForBit) {
  load(kA);
  glPushMatrix();
  EXPECT_TRUE(same_bits(current(), kA));  // the new top starts as a copy
  glRotatef(17, 1, 2, 3);
  glScalef(2, 3, 4);
  glPopMatrix();
  EXPECT_TRUE(same_bits(current(), kA));
  EXPECT_EQ(depth(0), 1);
}

// Two pushes in projection mode leave the other two stacks at depth 1.
TEST_F(Matrix, PushAndPopTouchOnlyTheCurrentStack) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glPushMatrix();
  EXPECT_EQ(depth(0), 1);
  EXPECT_EQ(depth(1), 3);
  EXPECT_EQ(depth(2), 1);
}

// Each command runs with the flag cleared first. In model-view and projection every command raises
// it, the zero-axis rotation included; in texture none does.
TEST_F(Matrix, OnlyModelViewAndProjectionCommandsRaiseTheFlag) {
  const float v[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The lambdas capture nothing, so they convert to plain function pointers. The one push leaves a
  // matrix for the pop after each mode's loop.
  void (*const commands[])(const float*) = {
      [](const float*) { glLoadIdentity(); },
      [](const float* m) { glLoadMatrixf(m); },
      [](const float* m) { glMultMatrixf(m); },
      [](const float*) { glPushMatrix(); },
      [](const float*) { glRotatef(10, 0, 1, 0); },
      [](const float*) { glRotatef(10, 1, 1, 0); },
      [](const float*) { glRotatef(10, 0, 0, 0); },
      [](const float*) { glTranslatef(1, 2, 3); },
      [](const float*) { glScalef(1, 2, 3); },
      [](const float*) { glFrustum(-1, 1, -1, 1, 1, 10); },
  };
  const struct {
    int mode;
    int raises;
  } modes[] = {{GL_MODELVIEW, 1}, {GL_PROJECTION, 1}, {GL_TEXTURE, 0}};
  for (const auto& m : modes) {
    glMatrixMode(m.mode);
    int i = 0;
    for (auto command : commands) {
      c->matrix_model_projection_updated = 0;
      command(v);
      EXPECT_EQ(c->matrix_model_projection_updated, m.raises)
          << "mode " << m.mode << " command " << i;
      i++;
    }
    // The pop undoes the push from the command list and raises the flag just as the other commands
    // do.
    c->matrix_model_projection_updated = 0;
    glPopMatrix();
    EXPECT_EQ(c->matrix_model_projection_updated, m.raises) << "pop in mode " << m.mode;
  }

  c->matrix_model_projection_updated = 0;
  // Switching the mode alone does not raise the flag.
  glMatrixMode(GL_MODELVIEW);
  EXPECT_EQ(c->matrix_model_projection_updated, 0);

  // A texture command does not clear what a model-view command raised.
  glTranslatef(1, 0, 0);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  EXPECT_EQ(c->matrix_model_projection_updated, 1);
}

// gl_print_matrix reads 16 row-major floats and prints one column per line, each to six decimals.
// The second matrix's first line is therefore 1, 5, 9, 13.
TEST(MatrixPrint, OneColumnPerLine) {
  M4 id;
  gl_M4_Id(&id);
  testing::internal::CaptureStderr();
  gl_print_matrix(&id.m[0][0]);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "1.000000 0.000000 0.000000 0.000000\n"
            "0.000000 1.000000 0.000000 0.000000\n"
            "0.000000 0.000000 1.000000 0.000000\n"
            "0.000000 0.000000 0.000000 1.000000\n");

  const M4 m = rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16.5f});
  testing::internal::CaptureStderr();
  gl_print_matrix(&m.m[0][0]);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "1.000000 5.000000 9.000000 13.000000\n"
            "2.000000 6.000000 10.000000 14.000000\n"
            "3.000000 7.000000 11.000000 15.000000\n"
            "4.000000 8.000000 12.000000 16.500000\n");
}

}  // namespace
