// The gears scene: three interlocking gears compiled into display lists, lit by one
// light at infinity, turned by `angle` and seen under the two view angles that a
// front end changes. Uses nothing but the renderer's programming interface.
#ifndef VEXA_EXAMPLES_GEARS_H
#define VEXA_EXAMPLES_GEARS_H

// View rotations in degrees; front ends change them in steps of 5, without bounds.
extern float view_rotx;  // about the x axis, starts at 20
extern float view_roty;  // about the y axis, starts at 30
inline constexpr float kViewStep = 5.0f;  // degrees of one step of the view
// Rotation of the first gear about its own axis, in degrees, kept in [0, 360).
extern float angle;
// Display-list names of the three gears, set by initScene.
extern int gear1, gear2, gear3;

// `angle` after one more frame: 2 degrees on, reduced below 360. The gears' rotations
// are 360-periodic, so the picture is the same as without the reduction, while a
// value that only grew would stop advancing once 2 no longer changed the float.
constexpr float gears_next_angle(float a) {
  a = a + 2.0f;
  if (a >= 360.0f) a = a - 360.0f;
  return a;
}

// Light 0, the capabilities and the three gear lists. Called once, after the
// projection and model-view matrices are set.
void initScene();
// Advances `angle` and draws the three gears in the current (model-view) matrix mode.
void draw();

#endif
