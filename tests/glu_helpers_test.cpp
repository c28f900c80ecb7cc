// The utility helpers, observed through what they submit: each call is compiled into
// a display list (without being executed) and the recorded cells are compared bit for
// bit, so the sign of a zero counts. The expected values were worked out by hand from
// the stated precision of each step (double unless kept as a float, narrowed at the
// gl* call).
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <ranges>
#include <string>
#include <type_traits>
#include <vector>

#include "gl_fixture.h"
#include "glu_helpers.h"
#include "loop_steps.h"
#include "list_commands.h"

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

namespace {

// ---------------------------------------------------------------- expectations

// The commands the helpers issue, as expected.
using Want = ExpectedCommand;
Want N(float x, float y, float z) { return command_of_floats(OP_Normal, {x, y, z}); }
Want T(float s, float t) { return command_of_floats(OP_TexCoord, {s, t, 0.0f, 1.0f}); }
Want V(float x, float y, float z) { return command_of_floats(OP_Vertex, {x, y, z, 1.0f}); }
Want V2(float x, float y) { return V(x, y, 0.0f); }
Want B(int type) { return command_of_ints(OP_Begin, {type}); }
Want E() { return command_of_ints(OP_End, {}); }

std::string show(float v) { return show_cell(std::bit_cast<std::uint32_t>(v), true); }

// The glBegin/glEnd pairs of a command list: primitive type and vertex count.
struct Pair {
  int type;
  int vertices;
  bool operator==(const Pair&) const = default;
};

struct Shape {
  std::vector<Pair> pairs;
  int outside = 0;  // commands outside every pair
  bool operator==(const Shape&) const = default;
};

Shape shape_of(const std::vector<Command>& cmds) {
  Shape s;
  bool inside = false;
  for (const Command& c : cmds) {
    if (c.op == OP_Begin) {
      s.pairs.push_back({c.args[0].i, 0});
      inside = true;
    } else if (c.op == OP_End) {
      inside = false;
    } else if (!inside) {
      s.outside++;
    } else if (c.op == OP_Vertex) {
      s.pairs.back().vertices++;
    }
  }
  return s;
}

Shape pairs(int count, int type, int vertices, int outside = 0) {
  return {std::vector<Pair>(count > 0 ? static_cast<size_t>(count) : 0, Pair{type, vertices}),
          outside};
}

std::string describe(const Shape& s) {
  char text[48];
  std::snprintf(text, sizeof text, "outside %d:", s.outside);
  std::string out = text;
  for (const Pair& p : s.pairs) {
    std::snprintf(text, sizeof text, " %dx%d", p.type, p.vertices);
    out += text;
  }
  return out;
}

int count_op(const std::vector<Command>& cmds, int op) {
  int n = 0;
  for (const Command& c : cmds) n += c.op == op;
  return n;
}

// Every coordinate that reached the renderer is a finite number.
bool all_finite(const std::vector<Command>& cmds) {
  for (const Command& c : cmds) {
    if (c.op != OP_Normal && c.op != OP_TexCoord && c.op != OP_Vertex && c.op != OP_Frustum)
      continue;
    for (const GLParam& cell : c.args)
      if (!std::isfinite(cell.f)) return false;
  }
  return true;
}

class HelpersTest : public GLTest {
 protected:
  // What `call` submits, recorded into list 1 without being executed.
  std::vector<Command> recorded(const std::function<void()>& call) {
    glNewList(1, GL_COMPILE);
    call();
    glEndList();
    return list_commands(c, 1);
  }
};

// ---------------------------------------------------------------- gluPerspective

TEST_F(HelpersTest, PerspectiveIsAFrustumCentredOnTheViewAxis) {
  const struct {
    double fovy, aspect, znear, zfar;
    float left, right, bottom, top;
  } cases[] = {
      // the spinning triangle's call: ymax 0.6370702608074932, xmax 0.8494270397248886
      {65.0, static_cast<double>(4.0f / 3.0f), 1.0, 100.0, -0x1.b2e81ap-1f, 0x1.b2e81ap-1f,
       -0x1.462e12p-1f, 0x1.462e12p-1f},
      // tan(pi / 4) is 0.9999999999999999, which narrows to 1
      {90.0, 1.0, 1.0, 10.0, -1.0f, 1.0f, -1.0f, 1.0f},
      // the near distance scales the bounds, the aspect only x
      {90.0, 2.0, 0.5, 8.0, -1.0f, 1.0f, -0.5f, 0.5f},
  };
  for (const auto& k : cases) {
    const auto cmds = recorded([&] { gluPerspective(k.fovy, k.aspect, k.znear, k.zfar); });
    ASSERT_EQ(cmds.size(), 1u);
    expect_commands(cmds, 0,
                    {command_of_floats(OP_Frustum, {k.left, k.right, k.bottom, k.top,
                                                    static_cast<float>(k.znear),
                                                    static_cast<float>(k.zfar)})});
  }
}

// The renderer's debug print shows the same call as text.
TEST_F(HelpersTest, PerspectiveInTheDebugPrint) {
  glNewList(1, GL_COMPILE);
  glDebug(1);
  CaptureStderr();
  gluPerspective(90.0, 1.0, 1.0, 10.0);
  gluPerspective(65.0, static_cast<double>(4.0f / 3.0f), 1.0, 100.0);
  const std::string printed = GetCapturedStderr();
  glDebug(0);
  glEndList();
  EXPECT_EQ(printed,
            "glFrustum \"-1 1 -1 1 1 10\"\n"
            "glFrustum \"-0.849427 0.849427 -0.63707 0.63707 1 100\"\n");
}

// ---------------------------------------------------------------- unitNormal3f

TEST_F(HelpersTest, UnitNormalScalesToLengthOneOrLeavesTheVectorAsGiven) {
  const float tiny = 1e-5f;  // 9.999999747378752e-06
  const struct {
    float x, y, z;
    Want normal;
  } cases[] = {
      {3.0f, 0.0f, 4.0f, N(0.6f, 0.0f, 0.8f)},
      {1.0f, 1.0f, 1.0f, N(0x1.279a74p-1f, 0x1.279a74p-1f, 0x1.279a74p-1f)},
      {-0.0f, 0.0f, 2.0f, N(-0.0f, 0.0f, 1.0f)},
      {0.0f, -5.0f, 0.0f, N(0.0f, -1.0f, 0.0f)},
      // squares summed in float, the first two first: 1 + 2^-24 is 1, and 1 + 2^-24
      // again is still 1, so the length is exactly 1 (summed otherwise it would not be)
      {1.0f, 0x1p-12f, 0x1p-12f, N(1.0f, 0x1p-12f, 0x1p-12f)},
      // shorter than 1e-5: as given
      {0.0f, 0.0f, 0.0f, N(0.0f, 0.0f, 0.0f)},
      {-0.0f, -0.0f, 0.0f, N(-0.0f, -0.0f, 0.0f)},
      {1e-6f, 2e-6f, 0.0f, N(1e-6f, 2e-6f, 0.0f)},
      {7e-6f, 7e-6f, 0.0f, N(7e-6f, 7e-6f, 0.0f)},
      {tiny, 0.0f, 0.0f, N(tiny, 0.0f, 0.0f)},  // not longer than the limit itself
      {2e-5f, 0.0f, 0.0f, N(1.0f, 0.0f, 0.0f)},
      // the squares overflow: an infinite length scales every component to 0
      {1e20f, 0.0f, 0.0f, N(0.0f, 0.0f, 0.0f)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(show(k.x) + " " + show(k.y) + " " + show(k.z));
    const auto cmds = recorded([&] { unitNormal3f(k.x, k.y, k.z); });
    ASSERT_EQ(cmds.size(), 1u);
    expect_commands(cmds, 0, {k.normal});
  }
}

TEST_F(HelpersTest, UnitNormalOfALengthThatIsNotANumberIsAsGiven) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const auto cmds = recorded([&] { unitNormal3f(nan, 3.0f, 4.0f); });
  ASSERT_EQ(cmds.size(), 1u);
  ASSERT_EQ(cmds[0].op, OP_Normal);
  EXPECT_TRUE(std::isnan(cmds[0].args[0].f));
  EXPECT_EQ(cmds[0].args[1].f, 3.0f);  // not scaled by 1/5
  EXPECT_EQ(cmds[0].args[2].f, 4.0f);
}

// ---------------------------------------------------------------- counts

// For each shape and counts: the begin/end pairs with their vertices, nothing but
// finite numbers handed on, and no division by zero on the way.
TEST_F(HelpersTest, CountsGiveTheirPairsAndVertices) {
  const int strip = GL_QUAD_STRIP;
  const int fan = GL_TRIANGLE_FAN;
  Quadric* q = quadricCreate();
  auto sphere = [&](std::vector<Pair> p) { return Shape{std::move(p), 0}; };
  const struct {
    const char* name;
    std::function<void()> call;
    Shape expected;
  } cases[] = {
      {"cylinder 4 1", [&] { quadricCylinder(q, 2, 1, 2, 4, 1); }, pairs(4, strip, 4)},
      {"cylinder 3 2", [&] { quadricCylinder(q, 2, 1, 2, 3, 2); }, pairs(3, strip, 6)},
      {"cylinder 1 1", [&] { quadricCylinder(q, 2, 1, 2, 1, 1); }, pairs(1, strip, 4)},
      {"cylinder 0 slices", [&] { quadricCylinder(q, 2, 1, 2, 0, 2); }, pairs(0, strip, 0)},
      {"cylinder -1 slices", [&] { quadricCylinder(q, 2, 1, 2, -1, 2); }, pairs(0, strip, 0)},
      {"cylinder 0 stacks", [&] { quadricCylinder(q, 2, 1, 2, 4, 0); }, pairs(4, strip, 2)},
      {"cylinder -1 stacks", [&] { quadricCylinder(q, 2, 1, 2, 4, -1); }, pairs(4, strip, 0)},
      {"cylinder height 0", [&] { quadricCylinder(q, 2, 1, 0, 4, 1); }, pairs(4, strip, 4)},
      {"cylinder all 0", [&] { quadricCylinder(q, 0, 0, 0, 3, 0); }, pairs(3, strip, 2)},

      {"disk 4 1", [&] { quadricDisk(q, 0.5, 2, 4, 1); }, pairs(1, strip, 10, 1)},
      {"disk 4 2", [&] { quadricDisk(q, 0.5, 2, 4, 2); }, pairs(2, strip, 10, 1)},
      {"disk 3 3", [&] { quadricDisk(q, 0, 2, 3, 3); }, pairs(3, strip, 8, 1)},
      {"disk 0 slices", [&] { quadricDisk(q, 0.5, 2, 0, 1); }, pairs(1, strip, 2, 1)},
      {"disk -1 slices", [&] { quadricDisk(q, 0.5, 2, -1, 2); }, pairs(2, strip, 0, 1)},
      {"disk 0 loops", [&] { quadricDisk(q, 0.5, 2, 4, 0); }, pairs(0, strip, 0, 1)},
      {"disk -1 loops", [&] { quadricDisk(q, 0.5, 2, 4, -1); }, pairs(0, strip, 0, 1)},
      {"disk outer 0", [&] { quadricDisk(q, 1, 0, 4, 2); }, pairs(2, strip, 10, 1)},
      {"disk all 0", [&] { quadricDisk(q, 0, 0, 0, 1); }, pairs(1, strip, 2, 1)},

      {"sphere 4 2", [&] { quadricSphere(q, 2, 4, 2); },
       sphere({{fan, 6}, {strip, 10}, {strip, 10}, {fan, 6}})},
      {"sphere 3 1", [&] { quadricSphere(q, 2, 3, 1); }, sphere({{fan, 5}, {strip, 8}, {fan, 5}})},
      {"sphere 0 slices", [&] { quadricSphere(q, 2, 0, 2); },
       sphere({{fan, 2}, {strip, 2}, {strip, 2}, {fan, 2}})},
      {"sphere -1 slices", [&] { quadricSphere(q, 2, -1, 2); },
       sphere({{fan, 1}, {strip, 0}, {strip, 0}, {fan, 1}})},
      {"sphere 0 stacks", [&] { quadricSphere(q, 2, 4, 0); }, sphere({})},
      {"sphere -1 stacks", [&] { quadricSphere(q, 2, 4, -1); }, sphere({{fan, 6}, {fan, 6}})},
      {"sphere radius 0", [&] { quadricSphere(q, 0, 4, 2); },
       sphere({{fan, 6}, {strip, 10}, {strip, 10}, {fan, 6}})},

      {"torus 3 4", [&] { torusStrips(0.5f, 3, 2.0f, 4); }, pairs(3, strip, 10)},
      {"torus 1 1", [&] { torusStrips(0.5f, 1, 2.0f, 1); }, pairs(1, strip, 4)},
      {"torus 0 sides", [&] { torusStrips(0.5f, 0, 2.0f, 4); }, pairs(0, strip, 0)},
      {"torus -1 sides", [&] { torusStrips(0.5f, -1, 2.0f, 4); }, pairs(0, strip, 0)},
      {"torus 0 segments", [&] { torusStrips(0.5f, 3, 2.0f, 0); }, pairs(3, strip, 0)},
      {"torus -1 segments", [&] { torusStrips(0.5f, 3, 2.0f, -1); }, pairs(3, strip, 0)},

      {"draw style", [&] { quadricDrawStyle(q, 100012); }, pairs(0, strip, 0)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::feclearexcept(FE_ALL_EXCEPT);
    const auto cmds = recorded(k.call);
    // On targets without floating-point exception flags these stay clear.
    EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO)) << "divided by zero";
    EXPECT_FALSE(std::fetestexcept(FE_INVALID)) << "made a value that is not a number";
    const Shape got = shape_of(cmds);
    EXPECT_EQ(got, k.expected) << describe(got) << " expected " << describe(k.expected);
    EXPECT_TRUE(all_finite(cmds));
  }
}

// The handle is never read: null (what quadricCreate gives) and any other draw alike.
TEST_F(HelpersTest, TheQuadricHandleChangesNothing) {
  EXPECT_EQ(quadricCreate(), nullptr);
  int some_object = 0;
  Quadric* other = reinterpret_cast<Quadric*>(&some_object);
  const std::function<void(Quadric*)> shapes[] = {
      [](Quadric* q) { quadricCylinder(q, 1.5, 0.5, 3, 5, 2); },
      [](Quadric* q) { quadricDisk(q, 0.25, 1, 6, 2); },
      [](Quadric* q) { quadricSphere(q, 1.5f, 5, 3); },
      [](Quadric* q) { quadricDrawStyle(q, 0); },
  };
  for (const auto& shape : shapes) {
    const auto with_null = recorded([&] { shape(nullptr); });
    const auto with_other = recorded([&] { shape(other); });
    ASSERT_EQ(with_null.size(), with_other.size());
    for (size_t i = 0; i < with_null.size(); i++) {
      ASSERT_EQ(with_null[i].op, with_other[i].op) << i;
      for (size_t k = 0; k < with_null[i].args.size(); k++)
        ASSERT_EQ(with_null[i].args[k].ui, with_other[i].args[k].ui) << i << " " << k;
    }
  }
}

// The loops that run through a last count (the torus's ring segments, the cylinder's
// stacks, the disk's and the sphere's slices) take their steps from steps_through. A
// count of INT_MAX has its 2^31 steps and ends after INT_MAX: the counter is 64 bits
// wide, where an int one would overflow (and in practice never end).
TEST(HelperSteps, ALastCountIsIncludedUpToIntMax) {
  using glu_helpers::steps_through;
  static_assert(
      std::is_same_v<std::ranges::range_value_t<decltype(steps_through(0))>, std::int64_t>);
  const struct {
    int last;
    std::int64_t count;
  } cases[] = {
      {INT_MIN, 0}, {-2, 0}, {-1, 0}, {0, 1}, {4, 5}, {INT_MAX - 1, INT_MAX},
      {INT_MAX, std::int64_t{INT_MAX} + 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.last);
    const auto steps = steps_through(k.last);
    ASSERT_EQ(static_cast<std::int64_t>(steps.size()), k.count);
    if (k.count == 0) {
      EXPECT_TRUE(steps.empty());
      continue;
    }
    EXPECT_EQ(steps.front(), 0);
    // The last step, and the loop's step out of the range after it.
    auto last = std::ranges::next(steps.begin(), k.count - 1);
    EXPECT_EQ(*last, k.last);
    EXPECT_EQ(std::ranges::next(last), steps.end());
  }
}

// ---------------------------------------------------------------- cylinder

// Base radius 2, top 1, height 2: nz = 0.5, so every normal is (x, y, 0.5) scaled by
// 1/sqrt(1.25). Angle 0 is on +y; x = -r sin a is -0 there.
TEST_F(HelpersTest, CylinderFirstVertices) {
  const float n_xy = 0x1.c9f25cp-1f;  // 1 / sqrt(1.25)
  const float n_z = 0x1.c9f25cp-2f;   // 0.5 / sqrt(1.25)
  const auto cmds = recorded([] { quadricCylinder(nullptr, 2.0, 1.0, 2.0, 4, 1); });
  expect_commands(cmds, 0,
                  {B(GL_QUAD_STRIP),
                   // z = 0, radius 2: this slice's edge at angle 0, then at 90 degrees
                   N(-0.0f, n_xy, n_z), T(0.0f, 0.0f), V(-0.0f, 2.0f, 0.0f),
                   N(-n_xy, 0x1.f924fcp-55f, n_z), T(0.25f, 0.0f),
                   V(-2.0f, 0x1.1a6264p-53f, 0.0f),
                   // z = 2, radius 1
                   N(-0.0f, n_xy, n_z), T(0.0f, 1.0f), V(-0.0f, 1.0f, 2.0f),
                   N(-n_xy, 0x1.f924fcp-55f, n_z), T(0.25f, 1.0f),
                   V(-1.0f, 0x1.1a6264p-54f, 2.0f), E(),
                   // the next slice starts where this one ended, at s = 0.25
                   B(GL_QUAD_STRIP), N(-n_xy, 0x1.f924fcp-55f, n_z), T(0.25f, 0.0f),
                   V(-2.0f, 0x1.1a6264p-53f, 0.0f)});
}

// A cylinder of no height: the normal's z is 0 (the slope (base - top) / 0 would be
// infinite, and its normal not a number).
TEST_F(HelpersTest, CylinderOfNoHeightHasFlatNormals) {
  const auto cmds = recorded([] { quadricCylinder(nullptr, 2.0, 1.0, 0.0, 4, 1); });
  expect_commands(cmds, 0,
                  {B(GL_QUAD_STRIP), N(-0.0f, 1.0f, 0.0f), T(0.0f, 0.0f), V(-0.0f, 2.0f, 0.0f),
                   N(-1.0f, 0x1.1a6264p-54f, 0.0f), T(0.25f, 0.0f),
                   V(-2.0f, 0x1.1a6264p-53f, 0.0f),
                   // the second ring: radius 1, still at z = 0
                   N(-0.0f, 1.0f, 0.0f), T(0.0f, 1.0f), V(-0.0f, 1.0f, 0.0f)});
}

// No stack: one ring at z = 0 with t = 0, exactly as the first ring of any cylinder.
TEST_F(HelpersTest, CylinderWithoutStacksIsOneRing) {
  const auto cmds = recorded([] { quadricCylinder(nullptr, 2.0, 1.0, 2.0, 4, 0); });
  const float n_xy = 0x1.c9f25cp-1f;
  const float n_z = 0x1.c9f25cp-2f;
  expect_commands(cmds, 0,
                  {B(GL_QUAD_STRIP), N(-0.0f, n_xy, n_z), T(0.0f, 0.0f), V(-0.0f, 2.0f, 0.0f),
                   N(-n_xy, 0x1.f924fcp-55f, n_z), T(0.25f, 0.0f),
                   V(-2.0f, 0x1.1a6264p-53f, 0.0f), E()});
}

// ---------------------------------------------------------------- disk

TEST_F(HelpersTest, DiskIsOneStripPerLoopFromTheOuterPointAtAngleZero) {
  const auto cmds = recorded([] { quadricDisk(nullptr, 0.5, 2.0, 4, 1); });
  const std::vector<Want> first_point = {T(0.5f, 1.0f), V2(0.0f, 2.0f), T(0.5f, 0.625f),
                                         V2(0.0f, 0.5f)};
  std::vector<Want> want = {N(0.0f, 0.0f, 1.0f), B(GL_QUAD_STRIP)};
  want.insert(want.end(), first_point.begin(), first_point.end());
  const std::vector<Want> rest = {
      T(1.0f, 0.5f),   V2(2.0f, 0x1.1a6264p-53f),  T(0.625f, 0.5f), V2(0.5f, 0x1.1a6264p-55f),
      T(0.5f, 0.0f),   V2(0x1.1a6264p-52f, -2.0f), T(0.5f, 0.375f), V2(0x1.1a6264p-54f, -0.5f),
      T(0.0f, 0.5f),   V2(-2.0f, -0x1.a79394p-52f), T(0.375f, 0.5f),
      V2(-0.5f, -0x1.a79394p-54f),
  };
  want.insert(want.end(), rest.begin(), rest.end());
  // the last step is angle 0 itself: the strip closes exactly on its first points
  want.insert(want.end(), first_point.begin(), first_point.end());
  want.push_back(E());
  ASSERT_EQ(cmds.size(), want.size());
  expect_commands(cmds, 0, want);
}

// The texture coordinate is x / diameter + 0.5 in double, narrowed once: outer 0.3,
// 3 slices, the outer point at 240 degrees (quotient and sum in float would give
// 0x1.12615p-4).
TEST_F(HelpersTest, DiskTextureCoordinateIsNarrowedOnce) {
  const auto cmds = recorded([] { quadricDisk(nullptr, 0.0, 0.3, 3, 1); });
  expect_commands(cmds, 2 + 2 * 4, {T(0x1.12614cp-4f, 0.25f), V2(-0x1.0a0b02p-2f, -0x1.333334p-3f)});
}

TEST_F(HelpersTest, DiskWithoutLoopsIsOnlyItsNormal) {
  for (int loops : {0, -1, -100}) {
    const auto cmds = recorded([&] { quadricDisk(nullptr, 0.5, 2.0, 4, loops); });
    ASSERT_EQ(cmds.size(), 1u) << loops;
    expect_commands(cmds, 0, {N(0.0f, 0.0f, 1.0f)});
  }
}

// Outer radius 0: the texture square has no size, so every point maps to its centre
// instead of x / 0.
TEST_F(HelpersTest, DiskOfNoOuterRadiusMapsToTheTextureCentre) {
  const auto cmds = recorded([] { quadricDisk(nullptr, 1.0, 0.0, 4, 2); });
  expect_commands(cmds, 0,
                  {N(0.0f, 0.0f, 1.0f), B(GL_QUAD_STRIP),
                   // loops step by -0.5: first from radius 0.5 to 1
                   T(0.5f, 0.5f), V2(0.0f, 0.5f), T(0.5f, 0.5f), V2(0.0f, 1.0f),
                   T(0.5f, 0.5f), V2(0.5f, 0x1.1a6264p-55f)});
  int texcoords = 0;
  for (const Command& c : cmds) {
    if (c.op != OP_TexCoord) continue;
    texcoords++;
    EXPECT_EQ(c.args[0].f, 0.5f);
    EXPECT_EQ(c.args[1].f, 0.5f);
  }
  EXPECT_EQ(texcoords, 20);
}

// ---------------------------------------------------------------- sphere

// Radius 2, 4 slices, 2 stacks: drho = pi/2 as a float, whose cosine is -4.37e-8.
TEST_F(HelpersTest, SphereCapsAndBands) {
  const auto cmds = recorded([] { quadricSphere(nullptr, 2.0f, 4, 2); });
  ASSERT_EQ(cmds.size(), (1u + 3u + 5u * 2u + 1u) + 2u * (1u + 10u * 3u + 1u) + (1u + 3u + 5u * 3u + 1u));
  const float c = -0x1.777a5cp-25f;  // cos(drho)
  // Top fan: the pole with t = 0; the rim at rho = drho with no coordinate of its own.
  expect_commands(cmds, 0,
                  {B(GL_TRIANGLE_FAN), N(0.0f, 0.0f, 1.0f), T(0.5f, 0.0f), V(0.0f, 0.0f, 2.0f),
                   N(-0.0f, 1.0f, c), V(-0.0f, 2.0f, 2 * c), N(-1.0f, c, c), V(-2.0f, 2 * c, 2 * c),
                   N(0x1.777a5cp-24f, -1.0f, c), V(0x1.777a5cp-23f, -2.0f, 2 * c),
                   N(1.0f, 0x1.99bc5cp-27f, c), V(2.0f, 0x1.99bc5cp-26f, 2 * c),
                   N(-0.0f, 1.0f, c), V(-0.0f, 2.0f, 2 * c), E()});
  // First band, from the pole (where even y is sin 0 = 0) to rho = drho.
  expect_commands(cmds, 15,
                  {B(GL_QUAD_STRIP), N(-0.0f, 0.0f, 1.0f), T(0.0f, 0.0f), V(-0.0f, 0.0f, 2.0f),
                   N(-0.0f, 1.0f, c), T(0.0f, 0.5f), V(-0.0f, 2.0f, 2 * c),
                   N(-0.0f, -0.0f, 1.0f), T(0.25f, 0.0f), V(-0.0f, -0.0f, 2.0f),
                   N(-1.0f, c, c), T(0.25f, 0.5f), V(-2.0f, 2 * c, 2 * c)});
  // Second band: from rho = drho to 2 drho, t from 0.5 to 1.
  expect_commands(cmds, 15 + 32,
                  {B(GL_QUAD_STRIP), N(-0.0f, 1.0f, c), T(0.0f, 0.5f), V(-0.0f, 2.0f, 2 * c),
                   N(0.0f, -0x1.777a5cp-24f, -1.0f), T(0.0f, 1.0f),
                   V(0.0f, -0x1.777a5cp-23f, -2.0f)});
  // Bottom fan: the pole with t = 1, then the rim at rho = pi - drho from the last
  // slice back to the first, s from 1 down to 0 at t = 1 - dt = 0.5.
  const float b = 0x1.4442d2p-24f;  // cos(pi - drho)
  expect_commands(cmds, 15 + 64,
                  {B(GL_TRIANGLE_FAN), N(0.0f, 0.0f, -1.0f), T(0.5f, 1.0f), V(0.0f, 0.0f, -2.0f),
                   N(-0.0f, 1.0f, b), T(1.0f, 0.5f), V(-0.0f, 2.0f, 2 * b),
                   N(1.0f, 0x1.99bc5cp-27f, b), T(0.75f, 0.5f), V(2.0f, 0x1.99bc5cp-26f, 2 * b),
                   N(0x1.777a5cp-24f, -1.0f, b), T(0.5f, 0.5f), V(0x1.777a5cp-23f, -2.0f, 2 * b),
                   N(-1.0f, c, b), T(0.25f, 0.5f), V(-2.0f, 2 * c, 2 * b),
                   N(-0.0f, 1.0f, b), T(0.0f, 0.5f), V(-0.0f, 2.0f, 2 * b), E()});
}

// No stack: no polar step (pi / 0), and nothing at all is drawn.
TEST_F(HelpersTest, SphereWithoutStacksIssuesNothing) {
  EXPECT_TRUE(recorded([] { quadricSphere(nullptr, 2.0f, 4, 0); }).empty());
}

// No slice: every ring is the one point at azimuth 0, and no azimuth step is needed.
TEST_F(HelpersTest, SphereWithoutSlicesIsOnePointARing) {
  const auto cmds = recorded([] { quadricSphere(nullptr, 2.0f, 0, 2); });
  const float c = -0x1.777a5cp-25f;
  expect_commands(cmds, 0,
                  {B(GL_TRIANGLE_FAN), N(0.0f, 0.0f, 1.0f), T(0.5f, 0.0f), V(0.0f, 0.0f, 2.0f),
                   N(-0.0f, 1.0f, c), V(-0.0f, 2.0f, 2 * c), E(), B(GL_QUAD_STRIP),
                   N(-0.0f, 0.0f, 1.0f), T(0.0f, 0.0f), V(-0.0f, 0.0f, 2.0f), N(-0.0f, 1.0f, c),
                   T(0.0f, 0.5f), V(-0.0f, 2.0f, 2 * c), E()});
}

// ---------------------------------------------------------------- torus

TEST_F(HelpersTest, TorusStripsCarryNormalsAndNoTextureCoordinates) {
  const auto cmds = recorded([] { torusStrips(0.5f, 3, 2.0f, 4); });
  EXPECT_EQ(count_op(cmds, OP_Normal), 30);
  EXPECT_EQ(count_op(cmds, OP_Vertex), 30);
  EXPECT_EQ(count_op(cmds, OP_TexCoord), 0);
  // Strip 0, ring angle 0: the tube angle of side 1 (pi), then of side 0 (pi / 3).
  const std::vector<Want> ring_start = {
      N(-1.0f, -0.0f, 0x1.1a6264p-53f), V(1.5f, 0.0f, 0x1.1a6264p-54f),
      N(0.5f, 0.0f, 0x1.bb67aep-1f), V(2.25f, 0.0f, 0x1.bb67aep-2f)};
  std::vector<Want> want = {B(GL_QUAD_STRIP)};
  want.insert(want.end(), ring_start.begin(), ring_start.end());
  // ring angle 90 degrees
  const std::vector<Want> quarter = {
      N(-0x1.1a6264p-54f, -1.0f, 0x1.1a6264p-53f), V(0x1.a79394p-54f, 1.5f, 0x1.1a6264p-54f),
      N(0x1.1a6264p-55f, 0.5f, 0x1.bb67aep-1f), V(0x1.3daeb0p-53f, 2.25f, 0x1.bb67aep-2f)};
  want.insert(want.end(), quarter.begin(), quarter.end());
  expect_commands(cmds, 0, want);
  // The last step's ring angle is (4 mod 4) = 0: the strip closes on its first points.
  expect_commands(cmds, 1 + 4 * 4, ring_start);
  expect_commands(cmds, 1 + 5 * 4, {E(), B(GL_QUAD_STRIP)});
}

}  // namespace
