/*
 * Opens and prepares a frame for the gears scene. gears_open_frame binds a new frame with glInit,
 * then gears_setup_renderer sets the view, both matrices and the scene lists. gears_draw_frame
 * needs that set-up and leaves model-view as the current mode.
 */
#include "gears_frame.h"

#include <GL/gl.h>

#include <cstdio>

#include "gears.h"

ZBuffer* gears_open_frame(int width, int height, int mode) {
  // no palette, and the frame allocates its own pixels
  ZBuffer* frame = ZB_open(width, height, mode, 0, nullptr, nullptr, nullptr);
  if (frame == nullptr) {
    std::fputs("ERROR: cannot open the frame.\n", stderr);
    return nullptr;
  }
  glInit(frame);
  gears_setup_renderer(width, height);
  return frame;
}

void gears_setup_renderer(int width, int height) {
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glViewport(0, 0, width, height);
  glEnable(GL_DEPTH_TEST);

  // Height over width keeps the picture's proportions: at 320 x 240 the frustum spans x in [-1, 1]
  // and y in [-0.75, 0.75].
  const float half_height = static_cast<float>(height) / static_cast<float>(width);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1.0, 1.0, -half_height, half_height, 5.0, 60.0);

  glMatrixMode(GL_MODELVIEW);  // draw() relies on this mode
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, -45.0f);

  initScene();
}

void gears_draw_frame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw();
}
