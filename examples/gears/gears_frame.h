// What every gears front end does with the renderer: the set-up before its loop and
// the drawing of each frame. The front end only opens its display, copies each frame
// out (ZB_copyFrameBuffer) and closes the frame (ZB_close) after its loop.
#ifndef VEXA_EXAMPLES_GEARS_FRAME_H
#define VEXA_EXAMPLES_GEARS_FRAME_H

#include <zbuffer.h>

// Opens a width x height frame in output mode `mode`, initialises the renderer on it
// and builds the scene (gears_setup_renderer). When the frame cannot be opened,
// writes "ERROR: cannot open the frame.\n" to standard error and returns NULL; the
// front end then ends with status 1.
ZBuffer* gears_open_frame(int width, int height, int mode);

// The renderer set-up after glInit: clear colour, viewport, depth test, the
// projection (near 5, far 60, half-height height/width) and model-view matrices,
// then the scene.
void gears_setup_renderer(int width, int height);

// One frame's drawing: clear colour and depth, then the scene.
void gears_draw_frame();

#endif
