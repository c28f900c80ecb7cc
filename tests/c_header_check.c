/* A plain C program against the public headers: they must compile and link from C. */
#include <GL/gl.h>
#include <zbuffer.h>
#include <stdio.h>

int main(void) {
  ZBuffer* zb = ZB_open(64, 48, ZB_PIXEL_565, 0, NULL, NULL, NULL);
  if (zb == NULL) return 1;
  glInit(zb);
  glClearColor(0.0f, 0.0f, 1.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClose();
  ZB_close(zb);
  printf("C headers: ok\n");
  return 0;
}
