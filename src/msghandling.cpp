// Message sinks: they take a message and its values and print nothing. Kept so a
// debugging build can route them somewhere without touching the callers.
#include "zgl.h"

extern "C" {
void vxa_warning(const char*, ...) {}
void vxa_trace(const char*, ...) {}
void vxa_fixme(const char*, ...) {}
}
