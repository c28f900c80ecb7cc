// The gears scene. Every gear is tessellated once, into a display list; a frame is
// sixteen matrix commands and three list calls.
#include "gears.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>

#include "portable_math.h"

float view_rotx = 20.0f;
float view_roty = 30.0f;
float angle = 0.0f;
int gear1 = 0;
int gear2 = 0;
int gear3 = 0;

namespace {

using Vec4 = float[4];
constexpr Vec4 pos = {5.0f, 5.0f, 10.0f, 0.0f};  // w = 0: a light at infinity
constexpr Vec4 red = {0.8f, 0.1f, 0.0f, 1.0f};
constexpr Vec4 green = {0.0f, 0.8f, 0.2f, 1.0f};
constexpr Vec4 blue = {0.2f, 0.2f, 1.0f, 1.0f};

constexpr double pi = std::numbers::pi;

// The GL entry points take non-const arrays that they only read: hand them a copy.
struct Vec4Copy {
  explicit Vec4Copy(const Vec4& v) : f{v[0], v[1], v[2], v[3]} {}
  float f[4];
};

// Sines and cosines of the float angles, taken in double precision.
double dcos(float a) { return portable_math::cos(static_cast<double>(a)); }
double dsin(float a) { return portable_math::sin(static_cast<double>(a)); }

// A point at radius r and angle a (radians) in the plane z. The trigonometry is in
// double precision; each coordinate is rounded to float once.
void vertex_at(float r, float a, float z) {
  glVertex3f(static_cast<float>(r * dcos(a)), static_cast<float>(r * dsin(a)), z);
}

// One gear centred on the origin, axis along z, faces at z = +-width/2:
// 26 * teeth + 12 vertices. The precision of each step is fixed (radii, angles and
// offsets rounded to float where they are stored), so every build gives the same
// vertices.
void gear(float inner_radius, float outer_radius, float width, int teeth, float tooth_depth) {
  const float r0 = inner_radius;
  const float r1 = static_cast<float>(outer_radius - tooth_depth / 2.0);  // root circle
  const float r2 = static_cast<float>(outer_radius + tooth_depth / 2.0);  // tip circle
  const float da = static_cast<float>(2.0 * pi / teeth / 4.0);  // a quarter of a tooth's pitch
  const float front = width * 0.5f;
  const float back = width * -0.5f;
  auto step_angle = [teeth](int i) { return static_cast<float>(i * 2.0 * pi / teeth); };

  glShadeModel(GL_FLAT);
  glNormal3f(0.0f, 0.0f, 1.0f);

  // front face; the last step (i == teeth) closes the ring over the first
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i <= teeth; i++) {
    const float a = step_angle(i);
    vertex_at(r0, a, front);
    vertex_at(r1, a, front);
    vertex_at(r0, a, front);
    vertex_at(r1, a + 3 * da, front);
  }
  glEnd();

  // front sides of the teeth
  glBegin(GL_QUADS);
  for (int i = 0; i < teeth; i++) {
    const float a = step_angle(i);
    vertex_at(r1, a, front);
    vertex_at(r2, a + da, front);
    vertex_at(r2, a + 2 * da, front);
    vertex_at(r1, a + 3 * da, front);
  }
  glEnd();

  glNormal3f(0.0f, 0.0f, -1.0f);

  // back face
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i <= teeth; i++) {
    const float a = step_angle(i);
    vertex_at(r1, a, back);
    vertex_at(r0, a, back);
    vertex_at(r1, a + 3 * da, back);
    vertex_at(r0, a, back);
  }
  glEnd();

  // back sides of the teeth
  glBegin(GL_QUADS);
  for (int i = 0; i < teeth; i++) {
    const float a = step_angle(i);
    vertex_at(r1, a + 3 * da, back);
    vertex_at(r2, a + 2 * da, back);
    vertex_at(r2, a + da, back);
    vertex_at(r1, a, back);
  }
  glEnd();

  // outward faces of the teeth; each step's first pair keeps the previous normal
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i < teeth; i++) {
    const float a = step_angle(i);
    vertex_at(r1, a, front);
    vertex_at(r1, a, back);

    // rising flank: unit normal
    float u = static_cast<float>(r2 * dcos(a + da) - r1 * dcos(a));
    float v = static_cast<float>(r2 * dsin(a + da) - r1 * dsin(a));
    const float len = std::sqrt(u * u + v * v);
    u = u / len;
    v = v / len;
    glNormal3f(v, -u, 0.0f);
    vertex_at(r2, a + da, front);
    vertex_at(r2, a + da, back);

    glNormal3f(static_cast<float>(dcos(a)), static_cast<float>(dsin(a)), 0.0f);
    vertex_at(r2, a + 2 * da, front);
    vertex_at(r2, a + 2 * da, back);

    // falling flank: left unnormalised, GL_NORMALIZE makes it unit length
    u = static_cast<float>(r1 * dcos(a + 3 * da) - r2 * dcos(a + 2 * da));
    v = static_cast<float>(r1 * dsin(a + 3 * da) - r2 * dsin(a + 2 * da));
    glNormal3f(v, -u, 0.0f);
    vertex_at(r1, a + 3 * da, front);
    vertex_at(r1, a + 3 * da, back);

    glNormal3f(static_cast<float>(dcos(a)), static_cast<float>(dsin(a)), 0.0f);
  }
  glVertex3f(r1, r1 * 0.0f, front);  // close the strip at angle 0
  glVertex3f(r1, r1 * 0.0f, back);
  glEnd();

  glShadeModel(GL_SMOOTH);

  // inside of the hub
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i <= teeth; i++) {
    const float a = step_angle(i);
    glNormal3f(static_cast<float>(-dcos(a)), static_cast<float>(-dsin(a)), 0.0f);
    vertex_at(r0, a, back);
    vertex_at(r0, a, front);
  }
  glEnd();
}

// Records one gear with its material into a fresh list; nothing is drawn now.
int compile_gear(const Vec4& colour, float inner_radius, float outer_radius, float width,
                 int teeth) {
  const int list = static_cast<int>(glGenLists(1));
  glNewList(static_cast<unsigned int>(list), GL_COMPILE);
  Vec4Copy material(colour);
  glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, material.f);
  gear(inner_radius, outer_radius, width, teeth, 0.7f);
  glEndList();
  return list;
}

void place_gear(float x, float y, float rotation, int list) {
  glPushMatrix();
  glTranslatef(x, y, 0.0f);
  glRotatef(rotation, 0.0f, 0.0f, 1.0f);
  glCallList(static_cast<unsigned int>(list));
  glPopMatrix();
}

}  // namespace

void initScene() {
  Vec4Copy light(pos);
  glLightfv(GL_LIGHT0, GL_POSITION, light.f);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_DEPTH_TEST);

  gear1 = compile_gear(red, 1.0f, 4.0f, 1.0f, 20);
  gear2 = compile_gear(green, 0.5f, 2.0f, 2.0f, 10);
  gear3 = compile_gear(blue, 1.3f, 2.0f, 0.5f, 10);

  glEnable(GL_NORMALIZE);
}

void draw() {
  angle = gears_next_angle(angle);

  glPushMatrix();
  glRotatef(view_rotx, 1.0f, 0.0f, 0.0f);
  glRotatef(view_roty, 0.0f, 1.0f, 0.0f);

  // the small gears turn twice as fast, the other way; the offsets mesh their teeth
  place_gear(-3.0f, -2.0f, angle, gear1);
  place_gear(3.1f, -2.0f, static_cast<float>(-2.0 * angle - 9.0), gear2);
  place_gear(-3.1f, 4.2f, static_cast<float>(-2.0 * angle - 25.0), gear3);

  glPopMatrix();
}
