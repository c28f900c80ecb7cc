// Placeholder: this module is not built yet; every entry fails an always-on assertion.
#include "zgl.h"

void glopMaterial(GLContext*, GLParam*) { vx_assert(!"glopMaterial is not built yet"); }
void glopColorMaterial(GLContext*, GLParam*) { vx_assert(!"glopColorMaterial is not built yet"); }
void glopLight(GLContext*, GLParam*) { vx_assert(!"glopLight is not built yet"); }
void glopLightModel(GLContext*, GLParam*) { vx_assert(!"glopLightModel is not built yet"); }
void gl_enable_disable_light(GLContext*, int, int) { vx_assert(!"gl_enable_disable_light is not built yet"); }
void gl_shade_vertex(GLContext*, GLVertex*) { vx_assert(!"gl_shade_vertex is not built yet"); }
