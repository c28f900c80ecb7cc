// Placeholder: this module is not built yet; every entry fails an always-on assertion.
#include "zgl.h"

void glopColor(GLContext*, GLParam*) { vx_assert(!"glopColor is not built yet"); }
void glopTexCoord(GLContext*, GLParam*) { vx_assert(!"glopTexCoord is not built yet"); }
void glopEdgeFlag(GLContext*, GLParam*) { vx_assert(!"glopEdgeFlag is not built yet"); }
void glopNormal(GLContext*, GLParam*) { vx_assert(!"glopNormal is not built yet"); }
void glopBegin(GLContext*, GLParam*) { vx_assert(!"glopBegin is not built yet"); }
void glopVertex(GLContext*, GLParam*) { vx_assert(!"glopVertex is not built yet"); }
void glopEnd(GLContext*, GLParam*) { vx_assert(!"glopEnd is not built yet"); }
void gl_eval_viewport(GLContext*) { vx_assert(!"gl_eval_viewport is not built yet"); }
