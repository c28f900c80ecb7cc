#include "triangle_frame.h"

#include <GL/gl.h>

#include <cstdio>

#include "glu_helpers.h"

ZBuffer* triangle_open_frame(int mode) {
  // no palette, and the frame allocates its own pixels
  ZBuffer* frame = ZB_open(kTriangleWidth, kTriangleHeight, mode, 0, nullptr, nullptr, nullptr);
  if (frame == nullptr) {
    std::fputs("ERROR: cannot open the frame.\n", stderr);
    return nullptr;
  }
  glInit(frame);
  glViewport(0, 0, kTriangleWidth, kTriangleHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  return frame;
}

float triangle_angle(std::uint32_t ticks) {
  const double seconds = ticks / 1000.0;
  return static_cast<float>(seconds) * 100.0f;
}

void triangle_draw_frame(float angle) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(65.0, static_cast<double>(4.0f / 3.0f), 1.0, 100.0);

  // The triangle lies in the plane y = 0; turned down by 90 degrees about x it faces
  // the eye, 14 units away, and its own z axis is the screen's vertical.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
  glTranslatef(0.0f, 0.0f, -1.0f);
  glTranslatef(0.0f, 14.0f, 0.0f);
  glRotatef(angle, 0.0f, 0.0f, 1.0f);

  glBegin(GL_TRIANGLES);
  glColor3f(1.0f, 0.0f, 0.0f);
  glVertex3f(-5.0f, 0.0f, -4.0f);
  glColor3f(0.0f, 1.0f, 0.0f);
  glVertex3f(5.0f, 0.0f, -4.0f);
  glColor3f(0.0f, 0.0f, 1.0f);
  glVertex3f(0.0f, 0.0f, 6.0f);
  glEnd();
}
