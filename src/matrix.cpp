// The three matrix stacks (model-view, projection, texture) and the commands that
// change their current matrices. Every composing command replaces the current matrix
// C by C×M, so M acts on a vertex before what C already holds. The derived matrices
// are not recomputed here: a flag defers that to the next glBegin.
#include <cmath>
#include <cstdio>

#include "portable_math.h"
#include "zgl.h"

namespace {

M4* current_matrix(GLContext* c) { return c->matrix_stack_ptr[c->matrix_mode]; }

// The model-view and projection matrices feed the derived matrices; the texture
// matrix does not, so texture-mode commands leave the flag as it is.
void gl_matrix_update(GLContext* c) {
  if (c->matrix_mode == 0 || c->matrix_mode == 1) c->matrix_model_projection_updated = 1;
}

// Cells 1..16 hold a matrix column after column; M4 is row-major.
M4 matrix_from_cells(const GLParam* p) {
  M4 m;
  for (int r = 0; r < 4; r++)
    for (int k = 0; k < 4; k++) m.m[r][k] = p[1 + 4 * k + r].f;
  return m;
}

constexpr double kPi = 3.141592653589793;

// The unit rotation axis of a general (x, y, z). Returns false when the squared length
// underflows to 0: such an axis changes nothing.
bool unit_axis(float& x, float& y, float& z) {
  const float len = (x * x + y * y) + z * z;
  if (len == 0.0f) return false;
  if (std::isinf(len) && std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
    // The squares overflowed float although the axis is finite: the length in double
    // is exact enough, and dividing in double keeps the components from going through
    // a subnormal reciprocal.
    const double dx = x, dy = y, dz = z;
    const double inv = 1.0 / std::sqrt((dx * dx + dy * dy) + dz * dz);
    x = static_cast<float>(dx * inv);
    y = static_cast<float>(dy * inv);
    z = static_cast<float>(dz * inv);
    return true;
  }
  const float inv = static_cast<float>(1.0 / std::sqrt(static_cast<double>(len)));
  x = x * inv;
  y = y * inv;
  z = z * inv;
  return true;
}

}  // namespace

void glopMatrixMode(GLContext* c, GLParam* p) {
  switch (p[1].i) {
    case GL_MODELVIEW: c->matrix_mode = 0; break;
    case GL_PROJECTION: c->matrix_mode = 1; break;
    case GL_TEXTURE: c->matrix_mode = 2; break;
    default: vx_assert(0);
  }
}

void glopLoadMatrix(GLContext* c, GLParam* p) {
  *current_matrix(c) = matrix_from_cells(p);
  gl_matrix_update(c);
}

void glopLoadIdentity(GLContext* c, GLParam*) {
  gl_M4_Id(current_matrix(c));
  gl_matrix_update(c);
}

void glopMultMatrix(GLContext* c, GLParam* p) {
  const M4 t = matrix_from_cells(p);
  gl_M4_MulLeft(current_matrix(c), &t);
  gl_matrix_update(c);
}

void glopPushMatrix(GLContext* c, GLParam*) {
  const int n = c->matrix_mode;
  vx_assert((c->matrix_stack_ptr[n] - c->matrix_stack[n] + 1 ) < c->matrix_stack_depth_max[n]);
  M4* top = ++c->matrix_stack_ptr[n];
  gl_M4_Move(top, top - 1);
  gl_matrix_update(c);
}

void glopPopMatrix(GLContext* c, GLParam*) {
  const int n = c->matrix_mode;
  vx_assert(c->matrix_stack_ptr[n] > c->matrix_stack[n]);
  c->matrix_stack_ptr[n]--;  // the dropped matrix's storage is left as it is
  gl_matrix_update(c);
}

void glopRotate(GLContext* c, GLParam* p) {
  const float angle = static_cast<float>(static_cast<double>(p[1].f) * kPi / 180.0);
  float x = p[2].f;
  float y = p[3].f;
  float z = p[4].f;
  const int dir_code = (x != 0.0f ? 4 : 0) | (y != 0.0f ? 2 : 0) | (z != 0.0f ? 1 : 0);

  M4 r;
  switch (dir_code) {
    case 0:
      // No axis: multiplying by the identity would keep C anyway.
      gl_matrix_update(c);
      return;
    case 4: gl_M4_Rotate(&r, x < 0.0f ? -angle : angle, 0); break;
    case 2: gl_M4_Rotate(&r, y < 0.0f ? -angle : angle, 1); break;
    case 1: gl_M4_Rotate(&r, z < 0.0f ? -angle : angle, 2); break;
    default: {
      if (!unit_axis(x, y, z)) return;  // every square underflowed: nothing changes
      const float co = static_cast<float>(portable_math::cos(static_cast<double>(angle)));
      const float si = static_cast<float>(portable_math::sin(static_cast<double>(angle)));
      const float omc = 1.0f - co;
      r.m[0][0] = x * x + co * (1.0f - x * x);
      r.m[0][1] = x * y * omc - z * si;
      r.m[0][2] = x * z * omc + y * si;
      r.m[0][3] = 0.0f;
      r.m[1][0] = x * y * omc + z * si;
      r.m[1][1] = y * y + co * (1.0f - y * y);
      r.m[1][2] = y * z * omc - x * si;
      r.m[1][3] = 0.0f;
      r.m[2][0] = x * z * omc - y * si;
      r.m[2][1] = y * z * omc + x * si;
      r.m[2][2] = z * z + co * (1.0f - z * z);
      r.m[2][3] = 0.0f;
      r.m[3][0] = 0.0f;
      r.m[3][1] = 0.0f;
      r.m[3][2] = 0.0f;
      r.m[3][3] = 1.0f;
      break;
    }
  }
  gl_M4_MulLeft(current_matrix(c), &r);
  gl_matrix_update(c);
}

// C × diag(x, y, z, 1): only columns 0 to 2 change.
void glopScale(GLContext* c, GLParam* p) {
  const float x = p[1].f, y = p[2].f, z = p[3].f;
  M4* m = current_matrix(c);
  for (int i = 0; i < 4; i++) {
    m->m[i][0] = x * m->m[i][0];
    m->m[i][1] = y * m->m[i][1];
    m->m[i][2] = z * m->m[i][2];
  }
  gl_matrix_update(c);
}

// C × translation(x, y, z): only column 3 changes.
void glopTranslate(GLContext* c, GLParam* p) {
  const float x = p[1].f, y = p[2].f, z = p[3].f;
  M4* m = current_matrix(c);
  for (int i = 0; i < 4; i++)
    m->m[i][3] = x * m->m[i][0] + y * m->m[i][1] + z * m->m[i][2] + m->m[i][3];
  gl_matrix_update(c);
}

// The differences and the column-2 quotients are float; the three elements that
// carry 2·near are formed in double from the float operands, then rounded.
void glopFrustum(GLContext* c, GLParam* p) {
  const float left = p[1].f, right = p[2].f, bottom = p[3].f, top = p[4].f;
  // not "near": some Windows headers define it as a macro
  const float nearp = p[5].f, farp = p[6].f;
  const float rl = right - left;
  const float tb = top - bottom;
  const float fn = farp - nearp;

  M4 f{};
  f.m[0][0] = static_cast<float>(2.0 * static_cast<double>(nearp) / static_cast<double>(rl));
  f.m[0][2] = (right + left) / rl;
  f.m[1][1] = static_cast<float>(2.0 * static_cast<double>(nearp) / static_cast<double>(tb));
  f.m[1][2] = (top + bottom) / tb;
  f.m[2][2] = -(farp + nearp) / fn;
  f.m[2][3] = static_cast<float>(-2.0 * static_cast<double>(farp) * static_cast<double>(nearp) /
                                 static_cast<double>(fn));
  f.m[3][2] = -1.0f;

  gl_M4_MulLeft(current_matrix(c), &f);
  gl_matrix_update(c);
}

// Debugging aid: one column of a row-major matrix per line.
void gl_print_matrix(const float* m) {
  for (int i = 0; i < 4; i++)
    std::fprintf(stderr, "%f %f %f %f\n", static_cast<double>(m[i]), static_cast<double>(m[i + 4]),
                 static_cast<double>(m[i + 8]), static_cast<double>(m[i + 12]));
}
