// Arithmetic is double unless a value is kept as a float below; every value handed to
// a gl* call is narrowed to float component by component. sin and cos are always the
// double functions, also for float angles.
//
// A count of zero never reaches a division: each quotient that only a later step
// would use is computed only when that step exists.
#include "glu_helpers.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

#include "loop_steps.h"
#include "portable_math.h"

namespace {

using glu_helpers::steps_through;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

float narrow(double v) { return static_cast<float>(v); }

double sin_of(double a) { return portable_math::sin(a); }
double cos_of(double a) { return portable_math::cos(a); }

// A disk point with its texture coordinate: the square of side `diameter` centred on
// the origin maps onto 0..1. A disk of no size maps everything to the centre rather
// than divide by zero.
void disk_point(float x, float y, float diameter) {
  if (diameter == 0.0f) {
    glTexCoord2f(0.5f, 0.5f);
  } else {
    glTexCoord2f(narrow(x / static_cast<double>(diameter) + 0.5),
                 narrow(y / static_cast<double>(diameter) + 0.5));
  }
  glVertex2f(x, y);
}

// The unit sphere's point at polar angle rho (from +z) and azimuth theta (from +y
// towards -x); it is also the point's normal.
struct SpherePoint {
  float x, y, z;
};

SpherePoint sphere_point(float rho, float theta) {
  const double sin_rho = sin_of(rho);
  return {narrow(-sin_of(theta) * sin_rho), narrow(cos_of(theta) * sin_rho), narrow(cos_of(rho))};
}

void sphere_normal(const SpherePoint& p) { glNormal3f(p.x, p.y, p.z); }
void sphere_vertex(const SpherePoint& p, float radius) {
  glVertex3f(p.x * radius, p.y * radius, p.z * radius);
}

}  // namespace

extern "C" {

void gluPerspective(double fovy, double aspect, double zNear, double zFar) {
  const double ymax = portable_math::tan(fovy * kPi / 360.0) * zNear;
  const double ymin = -ymax;
  glFrustum(ymin * aspect, ymax * aspect, ymin, ymax, zNear, zFar);
}

void unitNormal3f(float x, float y, float z) {
  const float squares = x * x + y * y + z * z;
  const double len = std::sqrt(static_cast<double>(squares));
  if (len > static_cast<double>(1e-5f)) {  // false for a length that is not a number
    x = narrow(x / len);
    y = narrow(y / len);
    z = narrow(z / len);
  }
  glNormal3f(x, y, z);
}

void torusStrips(float tube_radius, int tube_sides, float ring_radius, int ring_segments) {
  const double a = tube_radius;
  const double c = ring_radius;
  const int b = tube_sides;
  const int d = ring_segments;
  if (b <= 0) return;
  for (int i = 0; i < b; i++) {
    glBegin(GL_QUAD_STRIP);
    // No ring segment leaves the strip empty, as a negative count does.
    if (d > 0) {
      for (const std::int64_t j : steps_through(d)) {
        const double phi = (j % d) * kTwoPi / d;  // the last step closes the ring
        for (int k = 1; k >= 0; k--) {
          const double psi = (((i + k) % b) + 0.5) * kTwoPi / b;
          glNormal3f(narrow(cos_of(phi) * cos_of(psi)), narrow(cos_of(psi) * sin_of(phi)),
                     narrow(sin_of(psi)));
          const double from_axis = a * cos_of(psi) + c;
          glVertex3f(narrow(from_axis * cos_of(phi)), narrow(from_axis * sin_of(phi)),
                     narrow(a * sin_of(psi)));
        }
      }
    }
    glEnd();
  }
}

Quadric* quadricCreate(void) { return nullptr; }

void quadricDrawStyle(Quadric*, int) {}

void quadricCylinder(Quadric*, double base, double top, double height, int slices, int stacks) {
  if (slices <= 0) return;
  const float du = narrow(1.0 / slices);
  const double da = kTwoPi / slices;
  // Steps between rings exist only with stacks > 0; with none, the one ring lies at z 0.
  const bool steps = stacks > 0;
  const float dv = steps ? narrow(1.0 / stacks) : 0.0f;
  const double dr = steps ? (top - base) / stacks : 0.0;
  const double dz = steps ? height / stacks : 0.0;
  // A cylinder of no height has no slope: its normals lie in the plane z = 0.
  const float nz = height != 0.0 ? narrow((base - top) / height) : 0.0f;

  float u = 0.0f;
  for (int i = 0; i < slices; i++) {
    const float x1 = -narrow(sin_of(i * da));
    const float y1 = narrow(cos_of(i * da));
    const float x2 = -narrow(sin_of((i + 1) * da));
    const float y2 = narrow(cos_of((i + 1) * da));
    glBegin(GL_QUAD_STRIP);
    double r = base;
    float z = 0.0f;
    float v = 0.0f;
    for ([[maybe_unused]] const std::int64_t ring : steps_through(stacks)) {
      unitNormal3f(x1, y1, nz);
      glTexCoord2f(u, v);
      glVertex3f(narrow(r * x1), narrow(r * y1), z);
      unitNormal3f(x2, y2, nz);
      glTexCoord2f(u + du, v);
      glVertex3f(narrow(r * x2), narrow(r * y2), z);
      z = narrow(z + dz);
      r = r + dr;
      v = v + dv;
    }
    glEnd();
    u = u + du;
  }
}

void quadricDisk(Quadric*, double inner, double outer, int slices, int loops) {
  glNormal3f(0.0f, 0.0f, 1.0f);
  if (loops <= 0) return;
  const double da = slices > 0 ? kTwoPi / slices : 0.0;  // the last step is angle 0
  const float dr = narrow((outer - inner) / static_cast<float>(loops));
  const float diameter = narrow(outer + outer);
  float r1 = narrow(inner);
  for (int l = 0; l < loops; l++) {
    const float r2 = r1 + dr;
    glBegin(GL_QUAD_STRIP);
    for (const std::int64_t s : steps_through(slices)) {
      const double a = s == slices ? 0.0 : s * da;
      const float sa = narrow(sin_of(a));
      const float ca = narrow(cos_of(a));
      disk_point(r2 * sa, r2 * ca, diameter);  // outer, then inner
      disk_point(r1 * sa, r1 * ca, diameter);
    }
    glEnd();
    r1 = r2;
  }
}

void quadricSphere(Quadric*, float radius, int slices, int stacks) {
  if (stacks == 0) return;  // no stack has no polar step
  const float drho = narrow(kPi / static_cast<float>(stacks));
  // The step in azimuth (and in s) is used only before the last slice's point.
  const float dtheta = slices > 0 ? narrow(kTwoPi / static_cast<float>(slices)) : 0.0f;
  const float ds = slices > 0 ? narrow(1.0 / slices) : 0.0f;
  const float dt = narrow(1.0 / stacks);
  // The last point of a ring repeats the first exactly.
  auto theta = [&](std::int64_t j) {
    return j == slices ? 0.0f : static_cast<float>(j) * dtheta;
  };

  glBegin(GL_TRIANGLE_FAN);
  glNormal3f(0.0f, 0.0f, 1.0f);
  glTexCoord2f(0.5f, 0.0f);  // the rim keeps it
  glVertex3f(0.0f, 0.0f, radius);
  for (const std::int64_t j : steps_through(slices)) {
    const SpherePoint p = sphere_point(drho, theta(j));
    sphere_normal(p);
    sphere_vertex(p, radius);
  }
  glEnd();

  float t = 1.0f;
  for (int i = 0; i < stacks; i++) {
    const float rho = static_cast<float>(i) * drho;
    const float rho2 = drho + rho;
    const float t_top = t;
    t = t - dt;
    glBegin(GL_QUAD_STRIP);
    float s = 0.0f;
    for (const std::int64_t j : steps_through(slices)) {
      const SpherePoint upper = sphere_point(rho, theta(j));
      sphere_normal(upper);
      glTexCoord2f(s, narrow(1.0 - t_top));
      sphere_vertex(upper, radius);
      const SpherePoint lower = sphere_point(rho2, theta(j));
      sphere_normal(lower);
      glTexCoord2f(s, narrow(1.0 - t));
      sphere_vertex(lower, radius);
      s = s + ds;
    }
    glEnd();
  }

  glBegin(GL_TRIANGLE_FAN);
  glNormal3f(0.0f, 0.0f, -1.0f);
  glTexCoord2f(0.5f, 1.0f);
  glVertex3f(0.0f, 0.0f, -radius);
  const float rho = narrow(kPi - drho);
  float s = 1.0f;
  for (int j = slices; j >= 0; j--) {
    const SpherePoint p = sphere_point(rho, theta(j));
    sphere_normal(p);
    glTexCoord2f(s, narrow(1.0 - dt));
    sphere_vertex(p, radius);
    s = s - ds;
  }
  glEnd();
}

}  // extern "C"
