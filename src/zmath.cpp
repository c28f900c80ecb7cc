// Vector and matrix arithmetic. The order of every sum is part of the result: the
// callers' pictures are compared bit for bit, so sums run left to right as written
// and the build forbids fused multiply-adds.
#include "zmath.h"

#include <cmath>

#include "portable_math.h"
#include "vx_assert.h"

void gl_M4_Id(M4* a) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) a->m[i][j] = (i == j) ? 1.0f : 0.0f;
}

int gl_M4_IsId(const M4* a) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++)
      if (!(a->m[i][j] == ((i == j) ? 1.0f : 0.0f))) return 0;
  return 1;
}

// The product goes into a temporary first, so c may be a or b.
void gl_M4_Mul(M4* c, const M4* a, const M4* b) {
  M4 p;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      float s = 0.0f;
      for (int k = 0; k < 4; k++) s += a->m[i][k] * b->m[k][j];
      p.m[i][j] = s;
    }
  *c = p;
}

void gl_M4_MulLeft(M4* c, const M4* b) { gl_M4_Mul(c, c, b); }

void gl_M4_Move(M4* a, const M4* b) {
  if (a != b) *a = *b;  // a self-copy through memcpy would be an overlapping copy
}

void gl_MoveV3(V3* a, const V3* b) {
  if (a != b) *a = *b;
}

void gl_MulM4V3(V3* a, const M4* b, const V3* c) {
  const float* v = c->v;
  V3 r;
  for (int i = 0; i < 3; i++)
    r.v[i] = b->m[i][0] * v[0] + b->m[i][1] * v[1] + b->m[i][2] * v[2] + b->m[i][3];
  *a = r;
}

void gl_MulM3V3(V3* a, const M4* b, const V3* c) {
  const float* v = c->v;
  V3 r;
  for (int i = 0; i < 3; i++) r.v[i] = b->m[i][0] * v[0] + b->m[i][1] * v[1] + b->m[i][2] * v[2];
  *a = r;
}

void gl_M4_MulV4(V4* a, const M4* b, const V4* c) {
  const float* v = c->v;
  V4 r;
  for (int i = 0; i < 4; i++)
    r.v[i] = b->m[i][0] * v[0] + b->m[i][1] * v[1] + b->m[i][2] * v[2] + b->m[i][3] * v[3];
  *a = r;
}

void gl_M4_Transpose(M4* a, const M4* b) {
  M4 t;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) t.m[i][j] = b->m[j][i];
  *a = t;
}

// Transposes the rotation and rotates the negated translation; row 3 of b is ignored.
void gl_M4_InvOrtho(M4* a, M4 b) {
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) a->m[i][j] = b.m[j][i];
  a->m[3][0] = 0.0f;
  a->m[3][1] = 0.0f;
  a->m[3][2] = 0.0f;
  a->m[3][3] = 1.0f;
  for (int i = 0; i < 3; i++)
    a->m[i][3] = ((0.0f - b.m[0][i] * b.m[0][3]) - b.m[1][i] * b.m[1][3]) - b.m[2][i] * b.m[2][3];
}

int Matrix_Inv(float* r, float* m, int n) {
  if (n <= 0) return 0;  // an empty matrix: nothing to touch (n·n would be positive)
  for (int i = 0; i < n * n; i++) r[i] = 0.0f;
  for (int i = 0; i < n; i++) r[i * n + i] = 1.0f;

  for (int j = 0; j < n; j++) {
    // Partial pivoting: the largest magnitude in column j at or below the diagonal;
    // on a tie the upper row stays.
    float p = m[j * n + j];
    int k = j;
    for (int i = j + 1; i < n; i++) {
      if (std::fabs(m[i * n + j]) > std::fabs(p)) {
        p = m[i * n + j];
        k = i;
      }
    }
    if (p == 0.0f) return 1;

    if (k != j) {
      for (int col = 0; col < n; col++) {
        float t = m[j * n + col];
        m[j * n + col] = m[k * n + col];
        m[k * n + col] = t;
        t = r[j * n + col];
        r[j * n + col] = r[k * n + col];
        r[k * n + col] = t;
      }
    }

    // One reciprocal, then products: the scaled row is t·x, not x/p.
    const float t = 1.0f / p;
    for (int col = 0; col < n; col++) {
      m[j * n + col] = t * m[j * n + col];
      r[j * n + col] = t * r[j * n + col];
    }

    for (int i = 0; i < n; i++) {
      if (i == j) continue;
      const float f = m[i * n + j];
      for (int col = 0; col < n; col++) {
        m[i * n + col] = m[i * n + col] - f * m[j * n + col];
        r[i * n + col] = r[i * n + col] - f * r[j * n + col];
      }
    }
  }
  return 0;
}

// The copy makes b survive, and lets a be b itself. A singular b is not reported.
void gl_M4_Inv(M4* a, const M4* b) {
  M4 tmp = *b;
  Matrix_Inv(&a->m[0][0], &tmp.m[0][0], 4);
}

void gl_M4_Rotate(M4* a, float t, int u) {
  vx_assert(u >= 0 && u <= 2);  // other values would index outside the matrix
  int v = u + 1;
  int w = u + 2;
  if (v > 2) {
    v = 0;
    w = 1;
  } else if (w > 2) {
    w = 0;
  }
  // In double, then narrowed: not always the nearest float (two roundings), but the
  // same float on every target, which a float cosine is not.
  const float c = static_cast<float>(portable_math::cos(static_cast<double>(t)));
  const float s = static_cast<float>(portable_math::sin(static_cast<double>(t)));
  gl_M4_Id(a);
  a->m[v][v] = c;
  a->m[v][w] = -s;
  a->m[w][v] = s;
  a->m[w][w] = c;
}

void gl_M3_Inv(M3* a, const M3* mat) {
  const auto& m = mat->m;
  const float det = m[0][0] * m[1][1] * m[2][2] - m[0][0] * m[1][2] * m[2][1] -
                    m[1][0] * m[0][1] * m[2][2] + m[1][0] * m[0][2] * m[2][1] +
                    m[2][0] * m[0][1] * m[1][2] - m[2][0] * m[0][2] * m[1][1];
  M3 r;
  r.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  r.m[0][1] = -(m[0][1] * m[2][2] - m[0][2] * m[2][1]) / det;
  r.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  r.m[1][0] = -(m[1][0] * m[2][2] - m[1][2] * m[2][0]) / det;
  r.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  r.m[1][2] = -(m[0][0] * m[1][2] - m[0][2] * m[1][0]) / det;
  r.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  r.m[2][1] = -(m[0][0] * m[2][1] - m[0][1] * m[2][0]) / det;
  r.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  *a = r;  // m is read completely before a is written, so a may be m
}

int gl_V3_Norm(V3* a) {
  float x = a->v[0];
  float y = a->v[1];
  float z = a->v[2];
  float sq = (x * x + y * y) + z * z;
  if (std::isinf(sq)) {
    // The squared length overflowed (a length near FLT_MAX would otherwise come out
    // infinite and turn the vector into zeros). Divide by the largest magnitude
    // first; an infinite component counts as ±1 and the finite ones as 0, which is
    // the direction such a vector tends to.
    const float big = std::fmax(std::fmax(std::fabs(x), std::fabs(y)), std::fabs(z));
    auto shrink = [big](float c) { return std::isinf(c) ? std::copysign(1.0f, c) : c / big; };
    x = shrink(x);
    y = shrink(y);
    z = shrink(z);
    sq = (x * x + y * y) + z * z;
  }
  const float n = std::sqrt(sq);
  if (n == 0.0f) return 1;
  a->v[0] = x / n;
  a->v[1] = y / n;
  a->v[2] = z / n;
  return 0;
}
