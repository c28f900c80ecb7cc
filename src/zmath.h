// Small linear algebra for the GL core: float vectors and row-major float matrices.
// Vectors are columns: component i of M·v is the sum over j of m[i][j]·v[j], so an
// affine M4 keeps its translation in column 3 and A×B applied to v applies B first.
// Every function works on caller-owned storage; an output may be the same object as
// an input (results are computed into a temporary before they are stored).
#ifndef VEXA_ZMATH_H
#define VEXA_ZMATH_H

#include <limits>
#include <type_traits>

// The results are specified bit for bit in single-precision IEEE arithmetic.
static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE 754 single precision");

struct V3 {
  float v[3];
};
struct V4 {
  float v[4];
};
struct M3 {
  float m[3][3];
};
struct M4 {
  float m[4][4];
};
struct M34 {
  float m[3][4];
};

// Matrices are handed around as plain float arrays (Matrix_Inv, glLoadMatrixf), so
// every type must be exactly its floats, row after row, with no padding.
template <typename T, int N>
constexpr bool vx_plain_floats =
    std::is_standard_layout_v<T> && std::is_trivially_copyable_v<T> &&
    sizeof(T) == N * sizeof(float) && alignof(T) == alignof(float);
static_assert(vx_plain_floats<V3, 3>);
static_assert(vx_plain_floats<V4, 4>);
static_assert(vx_plain_floats<M3, 9>);
static_assert(vx_plain_floats<M4, 16>);
static_assert(vx_plain_floats<M34, 12>);

// a = identity.
void gl_M4_Id(M4* a);
// 1 when every element equals the identity's (float equality), else 0.
int gl_M4_IsId(const M4* a);
// c = a×b, each element summed from 0 in order of k.
void gl_M4_Mul(M4* c, const M4* a, const M4* b);
// c = c×b (the old c is the left factor).
void gl_M4_MulLeft(M4* c, const M4* b);
// a = b.
void gl_M4_Move(M4* a, const M4* b);
void gl_MoveV3(V3* a, const V3* b);
// a = c transformed as a point (w = 1) by the upper three rows of b.
void gl_MulM4V3(V3* a, const M4* b, const V3* c);
// a = c transformed as a direction by the upper-left 3×3 block of b.
void gl_MulM3V3(V3* a, const M4* b, const V3* c);
// a = b×c.
void gl_M4_MulV4(V4* a, const M4* b, const V4* c);
// a = transpose of b.
void gl_M4_Transpose(M4* a, const M4* b);
// a = inverse of b, for b a rotation (orthonormal upper-left 3×3) plus a translation.
void gl_M4_InvOrtho(M4* a, M4 b);
// Gauss-Jordan inverse of the n×n row-major m into r (r and m distinct); m is
// destroyed. Returns 0, or 1 as soon as a pivot is exactly 0 (r then partial).
int Matrix_Inv(float* r, float* m, int n);
// a = inverse of b; for a singular b, a holds the partial elimination result.
void gl_M4_Inv(M4* a, const M4* b);
// a = rotation by t radians about coordinate axis u (0 = x, 1 = y, 2 = z).
void gl_M4_Rotate(M4* a, float t, int u);
// a = inverse of m by cofactors over the determinant (no test for a zero determinant).
void gl_M3_Inv(M3* a, const M3* m);
// Scales a to unit length and returns 0; a zero-length a is left unchanged, result 1.
int gl_V3_Norm(V3* a);
// Inline: lighting and vertex set-up build vectors per vertex, where a call costs
// more than the four stores.
constexpr V3 gl_V3_New(float x, float y, float z) { return V3{{x, y, z}}; }
constexpr V4 gl_V4_New(float x, float y, float z, float w) { return V4{{x, y, z, w}}; }

#endif
