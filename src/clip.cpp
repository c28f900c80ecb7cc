// Placeholder: this module is not built yet; every entry fails an always-on assertion.
#include "zgl.h"

void gl_transform_to_viewport(GLContext*, GLVertex*) { vx_assert(!"gl_transform_to_viewport is not built yet"); }
int gl_compute_clip_code(const V4*) { vx_assert(!"gl_compute_clip_code is not built yet"); return {}; }
void gl_draw_point(GLContext*, GLVertex*) { vx_assert(!"gl_draw_point is not built yet"); }
void gl_draw_line(GLContext*, GLVertex*, GLVertex*) { vx_assert(!"gl_draw_line is not built yet"); }
void gl_draw_triangle(GLContext*, GLVertex*, GLVertex*, GLVertex*) { vx_assert(!"gl_draw_triangle is not built yet"); }
void gl_draw_triangle_select(GLContext*, GLVertex*, GLVertex*, GLVertex*) { vx_assert(!"gl_draw_triangle_select is not built yet"); }
void gl_draw_triangle_fill(GLContext*, GLVertex*, GLVertex*, GLVertex*) { vx_assert(!"gl_draw_triangle_fill is not built yet"); }
void gl_draw_triangle_line(GLContext*, GLVertex*, GLVertex*, GLVertex*) { vx_assert(!"gl_draw_triangle_line is not built yet"); }
void gl_draw_triangle_point(GLContext*, GLVertex*, GLVertex*, GLVertex*) { vx_assert(!"gl_draw_triangle_point is not built yet"); }
