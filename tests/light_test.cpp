// Lights, materials and the light model, and the colour of lit vertices computed by
// hand: directional, positional, attenuated, spot, two-sided and local-viewer cases,
// with the deliberate differences from OpenGL (front material only, spot direction not
// transformed, all 16 lights white) and the clamps of the final colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "death_regex.h"
#include "gl_fixture.h"

namespace {

class Lighting : public GLTest {
 protected:
  static void material(int face, int pname, float r, float g, float b, float a) {
    float v[4] = {r, g, b, a};
    glMaterialfv(face, pname, v);
  }
  static void light(int i, int pname, float x, float y, float z, float w) {
    float v[4] = {x, y, z, w};
    glLightfv(GL_LIGHT0 + i, pname, v);
  }
  static void light_model(int pname, float x, float y = 0, float z = 0, float w = 0) {
    float v[4] = {x, y, z, w};
    glLightModelfv(pname, v);
  }

  // Front material: ambient (0.1, 0.2, 0.3), diffuse (0.5, 0.25, 1) with alpha 0.7, no
  // emission or specular; no global ambient; light 0 on. The hand computations below
  // start from this.
  void plain_scene() {
    material(GL_FRONT, GL_AMBIENT, 0.1f, 0.2f, 0.3f, 1);
    material(GL_FRONT, GL_DIFFUSE, 0.5f, 0.25f, 1, 0.7f);
    light_model(GL_LIGHT_MODEL_AMBIENT, 0, 0, 0, 1);
    glEnable(GL_LIGHT0);
  }
  // Only a specular term of 0.5 from the material.
  void specular_scene(float shininess) {
    material(GL_FRONT, GL_AMBIENT, 0, 0, 0, 1);
    material(GL_FRONT, GL_DIFFUSE, 0, 0, 0, 1);
    material(GL_FRONT, GL_SPECULAR, 0.5f, 0.5f, 0.5f, 1);
    glMaterialf(GL_FRONT, GL_SHININESS, shininess);
    light_model(GL_LIGHT_MODEL_AMBIENT, 0, 0, 0, 1);
    glEnable(GL_LIGHT0);
  }

  V4 shade(V3 normal, V4 ec = V4{{0, 0, 0, 1}}) {
    GLVertex v{};
    v.normal = normal;
    v.ec = ec;
    gl_shade_vertex(c, &v);
    return v.color;
  }

  std::vector<int> enabled_list() const {
    std::vector<int> order;
    const GLLight* prev = nullptr;
    for (const GLLight* l = c->first_light; l != nullptr; l = l->next) {
      EXPECT_EQ(l->prev, prev);
      EXPECT_EQ(l->enabled, 1);
      order.push_back(static_cast<int>(l - c->lights));
      prev = l;
    }
    return order;
  }
};

void expect_colour(const V4& actual, float r, float g, float b, float a) {
  EXPECT_FLOAT_EQ(actual.v[0], r);
  EXPECT_FLOAT_EQ(actual.v[1], g);
  EXPECT_FLOAT_EQ(actual.v[2], b);
  EXPECT_FLOAT_EQ(actual.v[3], a);
}

bool same_bits(const V4& a, const V4& b) { return std::memcmp(&a, &b, sizeof(V4)) == 0; }

// ---------------------------------------------------------------- enabled list

TEST_F(Lighting, EnabledListHoldsEachEnabledLightOnceNewestFirst) {
  const struct {
    int light, on;
    std::vector<int> list;
  } steps[] = {
      {0, 1, {0}},          {1, 1, {1, 0}},    {0, 1, {1, 0}},  // enabling twice: once
      {5, 1, {5, 1, 0}},    {1, 0, {5, 0}},    {1, 0, {5, 0}},  // disabling twice: no change
      {5, 0, {0}},          {15, 1, {15, 0}},  {0, 0, {15}},
      {15, 0, {}},          {3, 1, {3}},
  };
  for (const auto& s : steps) {
    if (s.on)
      glEnable(GL_LIGHT0 + s.light);
    else
      glDisable(GL_LIGHT0 + s.light);
    EXPECT_EQ(enabled_list(), s.list) << "after light " << s.light << (s.on ? " on" : " off");
    for (int i = 0; i < MAX_LIGHTS; i++)
      if (std::find(s.list.begin(), s.list.end(), i) == s.list.end()) {
        EXPECT_EQ(c->lights[i].enabled, 0) << i;
      }
  }
}

TEST_F(Lighting, DisablingALightLeavesTheOthersLighting) {
  material(GL_FRONT, GL_AMBIENT, 0, 0, 0, 1);
  material(GL_FRONT, GL_DIFFUSE, 1, 1, 1, 1);
  light_model(GL_LIGHT_MODEL_AMBIENT, 0.25f, 0.25f, 0.25f, 1);
  light(0, GL_DIFFUSE, 0.5f, 0, 0, 1);
  light(1, GL_DIFFUSE, 0, 0.5f, 0, 1);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  const V3 n{{0, 0, 1}};  // both lights are at their default (0, 0, 1, 0)
  expect_colour(shade(n), 0.5f, 0.5f, 0, 1);
  glDisable(GL_LIGHT0);
  expect_colour(shade(n), 0, 0.5f, 0, 1);
  glDisable(GL_LIGHT1);
  EXPECT_EQ(c->first_light, nullptr);
  expect_colour(shade(n), 0, 0, 0, 1);  // emission plus global ambient only

  material(GL_FRONT, GL_EMISSION, 0.125f, 0, 0, 1);
  material(GL_FRONT, GL_AMBIENT, 0.5f, 1, 0, 1);
  expect_colour(shade(n), 0.25f, 0.25f, 0, 1);
}

// ---------------------------------------------------------------- defaults

TEST_F(Lighting, AllSixteenLightsStartWhite) {
  for (int i = 0; i < MAX_LIGHTS; i++) {
    EXPECT_TRUE(same_bits(c->lights[i].diffuse, V4{{1, 1, 1, 1}})) << i;
    EXPECT_TRUE(same_bits(c->lights[i].specular, V4{{1, 1, 1, 1}})) << i;
  }
  // So light 9 alone, unset, lights like light 0: 0.2·0.2 global + 0.8 diffuse.
  glEnable(GL_LIGHT0 + 9);
  expect_colour(shade(V3{{0, 0, 1}}), 0.84f, 0.84f, 0.84f, 1);
}

// ---------------------------------------------------------------- materials

TEST_F(Lighting, MaterialFaces) {
  material(GL_FRONT_AND_BACK, GL_EMISSION, 1, 2, 3, 4);
  EXPECT_TRUE(same_bits(c->materials[0].emission, V4{{1, 2, 3, 4}}));
  EXPECT_TRUE(same_bits(c->materials[1].emission, V4{{1, 2, 3, 4}}));
  material(GL_FRONT, GL_SPECULAR, 5, 6, 7, 8);
  EXPECT_TRUE(same_bits(c->materials[0].specular, V4{{5, 6, 7, 8}}));
  EXPECT_TRUE(same_bits(c->materials[1].specular, V4{{0, 0, 0, 1}}));
  material(GL_BACK, GL_AMBIENT, 9, 10, 11, 12);
  EXPECT_TRUE(same_bits(c->materials[0].ambient, V4{{0.2f, 0.2f, 0.2f, 1}}));
  EXPECT_TRUE(same_bits(c->materials[1].ambient, V4{{9, 10, 11, 12}}));
  material(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, 0.1f, 0.2f, 0.3f, 0.4f);
  for (const GLMaterial& m : c->materials) {
    EXPECT_TRUE(same_bits(m.ambient, V4{{0.1f, 0.2f, 0.3f, 0.4f}}));
    EXPECT_TRUE(same_bits(m.diffuse, V4{{0.1f, 0.2f, 0.3f, 0.4f}}));
  }
  // glMaterialf checks no face: any value other than GL_FRONT means the back.
  glMaterialf(0x1234, GL_SHININESS, 3);
  EXPECT_EQ(c->materials[0].shininess, 0.0f);
  EXPECT_EQ(c->materials[1].shininess, 3.0f);
}

TEST_F(Lighting, ShininessIndexIsEightTimesTheShininessSaturated) {
  const struct {
    float shininess;
    int index;
  } cases[] = {{5.1f, 40},     {5.0f, 40},          {0, 0},
               {128, 1024},    {200, 1600},         {-3, -24},
               {0.124f, 0},    {1e38f, INT_MAX},    {-1e38f, INT_MIN},
               {std::nanf(""), 0}};
  for (const auto& t : cases) {
    glMaterialf(GL_FRONT, GL_SHININESS, t.shininess);
    EXPECT_EQ(c->materials[0].shininess_i, t.index) << t.shininess;
  }
}

TEST_F(Lighting, UnknownMaterialParameterFailsItsAssertion) {
  EXPECT_DEATH(glMaterialf(GL_FRONT, GL_POSITION, 1), assertion_regex("light.cpp", "0"));
}

TEST_F(Lighting, ColorMaterialStoresFaceAndParameter) {
  EXPECT_EQ(c->current_color_material_mode, GL_FRONT_AND_BACK);
  EXPECT_EQ(c->current_color_material_type, GL_AMBIENT_AND_DIFFUSE);
  glColorMaterial(GL_BACK, GL_EMISSION);
  EXPECT_EQ(c->current_color_material_mode, GL_BACK);
  EXPECT_EQ(c->current_color_material_type, GL_EMISSION);
}

TEST_F(Lighting, DisplayListSetsBothMaterialsEveryTimeItIsCalled) {
  float colour[4] = {0.25f, 0.5f, 0.75f, 1};
  glNewList(1, GL_COMPILE);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
  glEndList();
  EXPECT_TRUE(same_bits(c->materials[0].diffuse, V4{{0.8f, 0.8f, 0.8f, 1}}));  // not executed
  for (int call = 0; call < 2; call++) {
    material(GL_FRONT, GL_DIFFUSE, 0, 0, 0, 0);
    material(GL_BACK, GL_DIFFUSE, 0, 0, 0, 0);
    glCallList(1);
    EXPECT_TRUE(same_bits(c->materials[0].diffuse, V4{{0.25f, 0.5f, 0.75f, 1}}));
    EXPECT_TRUE(same_bits(c->materials[1].diffuse, V4{{0.25f, 0.5f, 0.75f, 1}}));
  }
}

// ---------------------------------------------------------------- lights

TEST_F(Lighting, LightOutsideTheSixteenFailsItsAssertion) {
  const std::string condition = "light >= GL_LIGHT0 && light < GL_LIGHT0+16";
  for (int light : {GL_LIGHT0 + 16, GL_LIGHT0 - 1})
    EXPECT_DEATH(glLightf(light, GL_SPOT_EXPONENT, 1), assertion_regex("light.cpp", condition));
  glLightf(GL_LIGHT0 + 15, GL_SPOT_EXPONENT, 3);
  EXPECT_EQ(c->lights[15].spot_exponent, 3.0f);
}

TEST_F(Lighting, UnknownLightParameterFailsItsAssertion) {
  EXPECT_DEATH(glLightf(GL_LIGHT0, GL_SHININESS, 1), assertion_regex("light.cpp", "0"));
}

TEST_F(Lighting, SpotCutoffIsZeroToNinetyOr180) {
  for (float a : {91.0f, -1.0f, 179.0f, std::nanf("")})
    EXPECT_DEATH(glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, a),
                 assertion_regex("light.cpp", "a == 180 || (a>=0 && a<=90)"))
        << a;
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 90);
  EXPECT_EQ(c->lights[0].spot_cutoff, 90.0f);
  // cos of 90 degrees taken in double precision: the double nearest to the exact
  // 6.1232339957367658e-17 (90 degrees in radians misses pi/2 by that much), rounded to
  // float; neither 0 nor the single-precision -4.4e-08. The same bits on every target.
  EXPECT_EQ(c->lights[0].cos_spot_cutoff, static_cast<float>(6.123233995736766e-17));
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 0);
  EXPECT_EQ(c->lights[0].cos_spot_cutoff, 1.0f);
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180);
  EXPECT_EQ(c->lights[0].spot_cutoff, 180.0f);
  EXPECT_EQ(c->lights[0].cos_spot_cutoff, 1.0f);  // kept from before: unused at 180
}

TEST_F(Lighting, LightParametersAreStored) {
  light(2, GL_AMBIENT, 0.1f, 0.2f, 0.3f, 0.4f);
  light(2, GL_DIFFUSE, 0.5f, 0.6f, 0.7f, 0.8f);
  light(2, GL_SPECULAR, 0.9f, 1.0f, 1.1f, 1.2f);
  glLightf(GL_LIGHT2, GL_SPOT_EXPONENT, 4);
  glLightf(GL_LIGHT2, GL_CONSTANT_ATTENUATION, 2);
  glLightf(GL_LIGHT2, GL_LINEAR_ATTENUATION, 3);
  glLightf(GL_LIGHT2, GL_QUADRATIC_ATTENUATION, 5);
  const GLLight& l = c->lights[2];
  EXPECT_TRUE(same_bits(l.ambient, V4{{0.1f, 0.2f, 0.3f, 0.4f}}));
  EXPECT_TRUE(same_bits(l.diffuse, V4{{0.5f, 0.6f, 0.7f, 0.8f}}));
  EXPECT_TRUE(same_bits(l.specular, V4{{0.9f, 1.0f, 1.1f, 1.2f}}));
  EXPECT_EQ(l.spot_exponent, 4.0f);
  EXPECT_EQ(l.attenuation.v[0], 2.0f);
  EXPECT_EQ(l.attenuation.v[1], 3.0f);
  EXPECT_EQ(l.attenuation.v[2], 5.0f);
}

TEST_F(Lighting, PositionIsTransformedSpotDirectionIsNot) {
  glTranslatef(1, 2, 3);
  glRotatef(90, 0, 0, 1);
  light(0, GL_POSITION, 1, 0, 0, 1);  // rotated to (0, 1, 0), then moved
  const GLLight& l = c->lights[0];
  EXPECT_NEAR(l.position.v[0], 1, 1e-6);
  EXPECT_NEAR(l.position.v[1], 3, 1e-6);
  EXPECT_NEAR(l.position.v[2], 3, 1e-6);
  EXPECT_EQ(l.position.v[3], 1.0f);

  light(0, GL_SPOT_DIRECTION, 0, 3, 4, 0);
  const V3 as_given{{0, 3, 4}};
  EXPECT_EQ(std::memcmp(&l.spot_direction, &as_given, sizeof(V3)), 0);
  EXPECT_FLOAT_EQ(l.norm_spot_direction.v[0], 0);
  EXPECT_FLOAT_EQ(l.norm_spot_direction.v[1], 0.6f);
  EXPECT_FLOAT_EQ(l.norm_spot_direction.v[2], 0.8f);

  // Directional: w stays 0 and the unit direction towards the light is kept.
  light(1, GL_POSITION, 0, 0, 2, 0);  // the translation plays no part at w = 0
  EXPECT_EQ(c->lights[1].position.v[3], 0.0f);
  EXPECT_NEAR(c->lights[1].norm_position.v[0], 0, 1e-7);
  EXPECT_NEAR(c->lights[1].norm_position.v[1], 0, 1e-7);
  EXPECT_FLOAT_EQ(c->lights[1].norm_position.v[2], 1);
}

// ---------------------------------------------------------------- light model

TEST_F(Lighting, LightModelFlagsTruncateAndSaturate) {
  light_model(GL_LIGHT_MODEL_AMBIENT, 0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_TRUE(same_bits(c->ambient_light_model, V4{{0.1f, 0.2f, 0.3f, 0.4f}}));

  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  EXPECT_EQ(c->light_model_two_side, 1);
  const struct {
    float value;
    int flag;
  } cases[] = {{0.5f, 0}, {2.7f, 2}, {-1.5f, -1}, {1e30f, INT_MAX}, {-1e30f, INT_MIN},
               {std::nanf(""), 0}, {INFINITY, INT_MAX}};
  for (const auto& t : cases) {
    light_model(GL_LIGHT_MODEL_TWO_SIDE, t.value);
    EXPECT_EQ(c->light_model_two_side, t.flag) << t.value;
    light_model(GL_LIGHT_MODEL_LOCAL_VIEWER, t.value);
    EXPECT_EQ(c->local_light_model, t.flag) << t.value;
  }
}

TEST_F(Lighting, UnknownLightModelParameterChangesNothing) {
  auto before = std::make_unique<unsigned char[]>(sizeof(GLContext));
  std::memcpy(before.get(), c, sizeof(GLContext));
  glLightModeli(GL_LIGHT_MODEL_AMBIENT + 100, 1);
  EXPECT_EQ(std::memcmp(before.get(), c, sizeof(GLContext)), 0);
}

// ---------------------------------------------------------------- lit colours

TEST_F(Lighting, DirectionalLight) {
  plain_scene();
  // dot 1: the material's diffuse; the light's ambient is 0.
  expect_colour(shade(V3{{0, 0, 1}}), 0.5f, 0.25f, 1, 0.7f);
  // Towards (0, 0.6, 0.8): dot 0.8.
  light(0, GL_POSITION, 0, 3, 4, 0);
  expect_colour(shade(V3{{0, 0, 1}}), 0.4f, 0.2f, 0.8f, 0.7f);
  // Facing away: nothing (no ambient).
  expect_colour(shade(V3{{0, 0, -1}}), 0, 0, 0, 0.7f);

  // Only the direction counts.
  light(0, GL_POSITION, 5, 5, 10, 0);
  const V4 a = shade(V3{{0.6f, 0, 0.8f}});
  light(0, GL_POSITION, 1, 1, 2, 0);
  const V4 b = shade(V3{{0.6f, 0, 0.8f}});
  expect_colour(a, b.v[0], b.v[1], b.v[2], b.v[3]);
}

TEST_F(Lighting, PositionalLightWithAttenuation) {
  plain_scene();
  light(0, GL_AMBIENT, 0.5f, 0.5f, 0.5f, 1);
  glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.5f);
  glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.25f);
  glTranslatef(0, 0, 4);  // the position is transformed when it is set
  light(0, GL_POSITION, 0, 0, 1, 1);
  glLoadIdentity();
  const V4 ec{{0, 0, 1, 1}};
  // Distance 4: att = 1 / (1 + 4·(0.5 + 4·0.25)) = 1/7; dot 1.
  // Ambient 0.5·(0.1, 0.2, 0.3) plus diffuse (0.5, 0.25, 1), all times 1/7.
  expect_colour(shade(V3{{0, 0, 1}}, ec), 0.55f / 7, 0.35f / 7, 1.15f / 7, 0.7f);
  // Facing away: the attenuated ambient only.
  expect_colour(shade(V3{{0, 0, -1}}, ec), 0.05f / 7, 0.1f / 7, 0.15f / 7, 0.7f);

  // Two-sided: lit as if the normal were turned towards the light, with the front
  // material, whatever the back material says.
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  material(GL_BACK, GL_AMBIENT_AND_DIFFUSE, 0, 1, 0, 0.1f);
  expect_colour(shade(V3{{0, 0, -1}}, ec), 0.55f / 7, 0.35f / 7, 1.15f / 7, 0.7f);
}

TEST_F(Lighting, SpotLight) {
  plain_scene();
  light(0, GL_AMBIENT, 0.5f, 0.5f, 0.5f, 1);
  light(0, GL_POSITION, 0, 0, 5, 1);
  light(0, GL_SPOT_DIRECTION, 0, 0, -1, 0);
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 30);
  glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 2);
  const V3 up{{0, 0, 1}};

  // On the axis: dot_spot 1, att 1.
  expect_colour(shade(up, V4{{0, 0, 1, 1}}), 0.55f, 0.35f, 1, 0.7f);
  // d = (-1, 0, 4)/√17: dot = dot_spot = 4/√17 ≈ 0.9701425 inside the cone;
  // att = dot_spot² = 16/17.
  expect_colour(shade(up, V4{{1, 0, 1, 1}}), 0.50359647f, 0.32238647f, 1, 0.7f);
  // d = (-0.6, 0, 0.8): dot_spot 0.8 < cos 30°: nothing at all, not even ambient.
  expect_colour(shade(up, V4{{3, 0, 1, 1}}), 0, 0, 0, 0.7f);
  // Facing away outside the cone: the ambient term still comes.
  expect_colour(shade(V3{{0, 0, -1}}, V4{{3, 0, 1, 1}}), 0.05f, 0.1f, 0.15f, 0.7f);

  // Cut-off 180 turns the spot off: dot 0.8 and the ambient.
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180);
  expect_colour(shade(up, V4{{3, 0, 1, 1}}), 0.45f, 0.3f, 0.95f, 0.7f);
}

TEST_F(Lighting, SpotDirectionIsNotTransformed) {
  plain_scene();
  light(0, GL_POSITION, 0, 0, 5, 1);
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 10);
  glRotatef(180, 0, 1, 0);  // would turn (0, 0, -1) to (0, 0, 1) if it were applied
  light(0, GL_SPOT_DIRECTION, 0, 0, -1, 0);
  expect_colour(shade(V3{{0, 0, 1}}, V4{{0, 0, 1, 1}}), 0.5f, 0.25f, 1, 0.7f);
}

TEST_F(Lighting, SpecularWithTheViewerAtInfinity) {
  specular_scene(2);
  // n = (0, 0.6, 0.8), s = (0, 0, 2): dot_spec = 1.6 / 2 = 0.8, index 819,
  // table value (819/1024)², times 0.5.
  expect_colour(shade(V3{{0, 0.6f, 0.8f}}), 0.31984377f, 0.31984377f, 0.31984377f, 1);
}

TEST_F(Lighting, SpecularWithALocalViewer) {
  specular_scene(2);
  const V4 ec{{3, 0, -4, 1}};
  // Viewer at infinity: s = (0, 0, 2), dot_spec 1, table value 1.
  expect_colour(shade(V3{{0, 0, 1}}, ec), 0.5f, 0.5f, 0.5f, 1);
  // Local viewer: s = (0, 0, 1) - (0.6, 0, -0.8) = (-0.6, 0, 1.8);
  // dot_spec = 1.8 / √3.6 ≈ 0.9486833, index 971, value (971/1024)², times 0.5.
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  expect_colour(shade(V3{{0, 0, 1}}, ec), 0.44958162f, 0.44958162f, 0.44958162f, 1);
}

TEST_F(Lighting, SpecularIndexStopsAtTheTableEnd) {
  specular_scene(2);
  // A normal of length 2 (no normalisation): dot_spec = 4 / 2 = 2, index capped at 1024.
  expect_colour(shade(V3{{0, 0, 2}}), 0.5f, 0.5f, 0.5f, 1);
  expect_colour(shade(V3{{0, 0, 1e30f}}), 0.5f, 0.5f, 0.5f, 1);
}

TEST_F(Lighting, FinalColourIsClamped) {
  material(GL_FRONT, GL_EMISSION, 2, -1, 0.5f, 1);
  material(GL_FRONT, GL_AMBIENT, 0, 0, 0, 1);
  material(GL_FRONT, GL_DIFFUSE, 0, 0, 0, 1.5f);
  expect_colour(shade(V3{{0, 0, 1}}), 1, 0, 0.5f, 1);
  material(GL_FRONT, GL_DIFFUSE, 0, 0, 0, -0.5f);
  expect_colour(shade(V3{{0, 0, 1}}), 1, 0, 0.5f, 0);
  material(GL_FRONT, GL_DIFFUSE, 0, 0, 0, std::nanf(""));
  expect_colour(shade(V3{{0, 0, 1}}), 1, 0, 0.5f, 0);
}

TEST_F(Lighting, NotANumberClampsToZero) {
  plain_scene();
  material(GL_FRONT, GL_EMISSION, 0.25f, 0.25f, 0.25f, 1);
  // A vertex at the light's position with no attenuation at all: att = 1/0, and the
  // light's zero ambient times infinity is NaN.
  light(0, GL_POSITION, 0, 0, 0, 1);
  glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0);
  const V4 colour = shade(V3{{0, 0, 1}}, V4{{0, 0, 0, 1}});
  expect_colour(colour, 0, 0, 0, 0.7f);
}

// ---------------------------------------------------------------- operation order

// The lighting steps written out one by one, each product and sum in the order the
// renderer promises. Lit colours are compared bit for bit with gl_shade_vertex, so a
// regrouped product, a reordered dot product or a division in place of the product
// with 1/dist shows up as a different colour.
float clamp01(float x) { return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; }

V4 lit_by_the_steps(GLContext* c, const GLVertex& v) {
  const GLMaterial& m = c->materials[0];
  float R = m.emission.v[0] + m.ambient.v[0] * c->ambient_light_model.v[0];
  float G = m.emission.v[1] + m.ambient.v[1] * c->ambient_light_model.v[1];
  float B = m.emission.v[2] + m.ambient.v[2] * c->ambient_light_model.v[2];
  const float A = clamp01(m.diffuse.v[3]);
  const float nx = v.normal.v[0], ny = v.normal.v[1], nz = v.normal.v[2];
  const int twoside = c->light_model_two_side;
  for (const GLLight* l = c->first_light; l != nullptr; l = l->next) {
    float lR = l->ambient.v[0] * m.ambient.v[0];
    float lG = l->ambient.v[1] * m.ambient.v[1];
    float lB = l->ambient.v[2] * m.ambient.v[2];
    float dx, dy, dz, att;
    if (l->position.v[3] == 0.0f) {
      dx = l->norm_position.v[0];
      dy = l->norm_position.v[1];
      dz = l->norm_position.v[2];
      att = 1.0f;
    } else {
      dx = l->position.v[0] - v.ec.v[0];
      dy = l->position.v[1] - v.ec.v[1];
      dz = l->position.v[2] - v.ec.v[2];
      const float dist = sqrtf(dx * dx + dy * dy + dz * dz);
      if (static_cast<double>(dist) > 0.001) {
        const float inv = 1.0f / dist;
        dx = dx * inv;
        dy = dy * inv;
        dz = dz * inv;
      }
      att = 1.0f / (l->attenuation.v[0] + dist * (l->attenuation.v[1] + dist * l->attenuation.v[2]));
    }
    float dot = nx * dx + ny * dy + nz * dz;
    if (twoside && dot < 0.0f) dot = -dot;
    if (dot > 0.0f) {
      lR += dot * l->diffuse.v[0] * m.diffuse.v[0];
      lG += dot * l->diffuse.v[1] * m.diffuse.v[1];
      lB += dot * l->diffuse.v[2] * m.diffuse.v[2];
      if (l->spot_cutoff != 180.0f) {
        const V3& sd = l->norm_spot_direction;
        float dot_spot = -(dx * sd.v[0] + dy * sd.v[1] + dz * sd.v[2]);
        if (twoside && dot_spot < 0.0f) dot_spot = -dot_spot;
        if (dot_spot < l->cos_spot_cutoff) continue;
        if (l->spot_exponent > 0.0f)
          att = static_cast<float>(static_cast<double>(att) *
                                   std::pow(static_cast<double>(dot_spot),
                                            static_cast<double>(l->spot_exponent)));
      }
      float sx = dx, sy = dy, sz = dz + 1.0f;
      if (c->local_light_model) {
        V3 e{{v.ec.v[0], v.ec.v[1], v.ec.v[2]}};
        gl_V3_Norm(&e);
        sx = dx - e.v[0];
        sy = dy - e.v[1];
        sz = dz - e.v[2];
      }
      float dot_spec = nx * sx + ny * sy + nz * sz;
      if (twoside && dot_spec < 0.0f) dot_spec = -dot_spec;
      if (dot_spec > 0.0f) {
        const float len = sqrtf(sx * sx + sy * sy + sz * sz);
        if (static_cast<double>(len) > 0.001) dot_spec = dot_spec / len;
        const GLSpecBuf* table = specbuf_get_buffer(c, m.shininess_i, m.shininess);
        const double scaled = dot_spec * 1024.0;
        const float p = table->buf[scaled > 1024.0 ? 1024 : static_cast<int>(scaled)];
        lR += p * l->specular.v[0] * m.specular.v[0];
        lG += p * l->specular.v[1] * m.specular.v[1];
        lB += p * l->specular.v[2] * m.specular.v[2];
      }
    }
    R += lR * att;
    G += lG * att;
    B += lB * att;
  }
  return V4{{clamp01(R), clamp01(G), clamp01(B), A}};
}

TEST_F(Lighting, EveryTermInItsStatedOrder) {
  std::mt19937 rng(2024);
  auto u = [&rng](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  for (int scene = 0; scene < 256; scene++) {
    material(GL_FRONT, GL_EMISSION, u(0, 0.1f), u(0, 0.1f), u(0, 0.1f), 1);
    material(GL_FRONT, GL_AMBIENT, u(0, 0.5f), u(0, 0.5f), u(0, 0.5f), 1);
    material(GL_FRONT, GL_DIFFUSE, u(0, 0.6f), u(0, 0.6f), u(0, 0.6f), u(0, 1.2f));
    material(GL_FRONT, GL_SPECULAR, u(0, 0.6f), u(0, 0.6f), u(0, 0.6f), 1);
    glMaterialf(GL_FRONT, GL_SHININESS, u(0, 128));
    light_model(GL_LIGHT_MODEL_AMBIENT, u(0, 0.3f), u(0, 0.3f), u(0, 0.3f), 1);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, scene % 3 == 0);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, scene % 2 == 0);
    for (int i = 0; i < 4; i++) {
      glDisable(GL_LIGHT0 + i);
      if (i > scene % 4) continue;
      light(i, GL_AMBIENT, u(0, 0.4f), u(0, 0.4f), u(0, 0.4f), 1);
      light(i, GL_DIFFUSE, u(0, 1), u(0, 1), u(0, 1), 1);
      light(i, GL_SPECULAR, u(0, 1), u(0, 1), u(0, 1), 1);
      const bool positional = (scene + i) % 2 != 0;
      light(i, GL_POSITION, u(-5, 5), u(-5, 5), u(-5, 5), positional ? u(0.5f, 2) : 0);
      glLightf(GL_LIGHT0 + i, GL_CONSTANT_ATTENUATION, u(0.5f, 2));
      glLightf(GL_LIGHT0 + i, GL_LINEAR_ATTENUATION, u(0, 0.3f));
      glLightf(GL_LIGHT0 + i, GL_QUADRATIC_ATTENUATION, u(0, 0.1f));
      const bool spot = (scene + i) % 3 == 0;
      light(i, GL_SPOT_DIRECTION, u(-1, 1), u(-1, 1), u(-1, 1), 0);
      glLightf(GL_LIGHT0 + i, GL_SPOT_CUTOFF, spot ? u(10, 90) : 180);
      glLightf(GL_LIGHT0 + i, GL_SPOT_EXPONENT, u(0, 10));
      glEnable(GL_LIGHT0 + i);
    }
    for (int k = 0; k < 64; k++) {
      // Normals of length 0.5 to 1.5, as without GL_NORMALIZE under a scaling matrix.
      V3 n{{u(-1, 1), u(-1, 1), u(-1, 1)}};
      gl_V3_Norm(&n);
      const float s = u(0.5f, 1.5f);
      GLVertex v{};
      v.normal = V3{{n.v[0] * s, n.v[1] * s, n.v[2] * s}};
      v.ec = V4{{u(-3, 3), u(-3, 3), u(-8, -1), 1}};
      const V4 expected = lit_by_the_steps(c, v);
      GLVertex one_at_a_time = v;  // the scalar twin of the three-at-once form
      gl_shade_vertex_scalar(c, &one_at_a_time);
      gl_shade_vertex(c, &v);
      EXPECT_TRUE(same_bits(v.color, expected))
          << "scene " << scene << " vertex " << k << ": " << v.color.v[0] << " "
          << v.color.v[1] << " " << v.color.v[2] << " vs " << expected.v[0] << " "
          << expected.v[1] << " " << expected.v[2];
      EXPECT_TRUE(same_bits(one_at_a_time.color, expected)) << "scalar form, scene " << scene << " vertex " << k;
      if (HasFailure()) return;  // one report is enough
    }
  }
}

}  // namespace
