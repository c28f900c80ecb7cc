/* A plain C program against the helpers' header: it must compile and link from C,
 * and the helpers draw from C as from C++. */
#include <GL/gl.h>
#include <stdio.h>
#include <zbuffer.h>

#include "glu_helpers.h"

int main(void) {
  ZBuffer* zb = ZB_open(64, 48, ZB_PIXEL_565, 0, NULL, NULL, NULL);
  Quadric* q = quadricCreate();
  if (zb == NULL || q != NULL) return 1;
  glInit(zb);
  glViewport(0, 0, 64, 48);
  glMatrixMode(GL_PROJECTION);
  gluPerspective(65.0, 4.0 / 3.0, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glTranslatef(0.0f, 0.0f, -10.0f);
  quadricDrawStyle(q, 0);
  unitNormal3f(3.0f, 0.0f, 4.0f);
  torusStrips(0.5f, 8, 2.0f, 12);
  quadricCylinder(q, 1.0, 0.5, 2.0, 8, 2);
  quadricDisk(q, 0.5, 1.0, 8, 2);
  quadricSphere(q, 1.0f, 8, 4);
  glClose();
  ZB_close(zb);
  printf("helpers' C header: ok\n");
  return 0;
}
