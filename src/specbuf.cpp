// Placeholder: this module is not built yet; every entry fails an always-on assertion.
#include "zgl.h"

GLSpecBuf* specbuf_get_buffer(GLContext*, const int, const float) { vx_assert(!"specbuf_get_buffer is not built yet"); return {}; }
void specbuf_free_all(GLContext*) { vx_assert(!"specbuf_free_all is not built yet"); }
