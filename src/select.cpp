// Placeholder: this module is not built yet; every entry fails an always-on assertion.
#include "zgl.h"

void glopInitNames(GLContext*, GLParam*) { vx_assert(!"glopInitNames is not built yet"); }
void glopPushName(GLContext*, GLParam*) { vx_assert(!"glopPushName is not built yet"); }
void glopPopName(GLContext*, GLParam*) { vx_assert(!"glopPopName is not built yet"); }
void glopLoadName(GLContext*, GLParam*) { vx_assert(!"glopLoadName is not built yet"); }
int glRenderMode(int) { vx_assert(!"glRenderMode is not built yet"); return {}; }
void glSelectBuffer(int, unsigned int*) { vx_assert(!"glSelectBuffer is not built yet"); }
void gl_add_select(GLContext*, unsigned int, unsigned int) { vx_assert(!"gl_add_select is not built yet"); }
