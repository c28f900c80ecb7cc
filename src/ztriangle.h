// Triangle scan conversion: one template, expanded once per filler.
//
// Formats:
//   x, y of a point   whole pixels, 0 <= x, y < 2^15 (ZB_open refuses larger frames)
//   x1, left end      whole pixel; its 16-bit fraction lives in `error` (0 or below
//                     between rows) and grows by `derror` per row
//   x2, right end     16.16; grows by `dx2dy2` (16.16) per row
//   z                 18.14, read as unsigned: the candidate depth is z >> 14, larger nearer
//   r, g, b           16-bit colour components
//   s                 texture column in bits 14-21 (14 fraction bits)
//   t                 texture row in bits 22-29 (22 fraction bits)
//
// Overflow budget:
//   - |dx| < 2^15, so dx * 65536 and x * 65536 fit in int. A right end steps once more
//     after the last row of a part, where it may leave that range, so x2 steps in uint32.
//   - Gradients are floats converted to int with saturation. Interpolants, their per-pixel
//     steps and their per-row steps (dq/dy + dxdy_min * dq/dx) are added in uint32 and wrap:
//     the same bits as int arithmetic wherever that does not overflow, and defined where
//     it would (only very thin triangles with large differences get there).
//   - A candidate depth reaches 2^18 - 1; the stored depth is kept at 65535 at most.
#ifndef VEXA_ZTRIANGLE_H
#define VEXA_ZTRIANGLE_H

#include <zbuffer.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "saturate.h"
#include "screen_area.h"
#include "zpixel.h"
#include "zwide.h"

namespace vexa::tri {

// What a filler interpolates: NI integers (i[0] is always z) and NF floats.
template <int NI, int NF>
struct Interpolants {
  static constexpr int kInts = NI, kFloats = NF;
  std::array<uint32_t, NI> i{};
  std::array<float, NF> f{};

  void add(const Interpolants& d) {
    for (int k = 0; k < NI; ++k) i[k] += d.i[k];
    for (int k = 0; k < NF; ++k) f[k] += d.f[k];
  }
};

inline uint32_t to_fixed(float f) { return static_cast<uint32_t>(gl_float_to_int_sat(f)); }

// The depth test and write shared by every pixel of every filler. A span gives the
// pixel's z and colour and steps itself to the next pixel. kClamp: some candidate of the
// triangle may exceed 65535 and is stored as 65535; without it every candidate fits.
template <bool kClamp, class Span>
[[gnu::always_inline]] inline void put_pixel(Span& span, PIXEL* pp, uint16_t* pz) {
  const uint32_t zz = span.z >> ZB_Z_FRAC_BITS;
  if (zz >= *pz) {  // equal depths pass: the later triangle wins
    *pp = span.color();
    *pz = kClamp ? zb_depth_to_store(zz) : static_cast<uint16_t>(zz);
  }
  span.step();
}

// The usual row: n + 1 pixels from pp on, in groups of four, then one at a time.
template <bool kClamp, class Span>
[[gnu::always_inline]] inline void draw_row_in_fours(Span span, PIXEL* pp, uint16_t* pz, int n) {
  for (; n > 2; n -= 4, pp += 4, pz += 4) {
    put_pixel<kClamp>(span, pp, pz);
    put_pixel<kClamp>(span, pp + 1, pz + 1);
    put_pixel<kClamp>(span, pp + 2, pz + 2);
    put_pixel<kClamp>(span, pp + 3, pz + 3);
  }
  for (; n >= 0; --n, ++pp, ++pz) put_pixel<kClamp>(span, pp, pz);
}

// A filler whose rows need more than a span brings its own row routine. `room` is the
// number of cells from pz to the end of the row (at least n + 1).
template <class F>
concept HasOwnRow = requires(const F& f, PIXEL* pp, uint16_t* pz, int n, int room,
                             const typename F::Values& left) {
  f.template row<true>(pp, pz, n, room, left);
};

// The left edge: its whole-pixel x, its 16.16 slope split into floor and fraction, and
// every interpolant's value there with its two row steps (for the floor and floor + 1).
// On the k-th row x1 is l1.x + ceil(k * slope / 65536).
template <class V>
struct LeftEdgeStepped {
  int x1, dxdy_min, dxdy_max, error, derror;
  V value, step_min, step_max;

  void start(const ZBufferPoint& l1, const ZBufferPoint& l2, const V& at_l1, const V& ddx,
             const V& ddy) {
    const int dy = l2.y - l1.y;
    const int tmp = dy > 0 ? ((l2.x - l1.x) * 65536) / dy : 0;  // 16.16, toward zero
    x1 = l1.x;
    dxdy_min = tmp >> 16;  // floor of the slope
    dxdy_max = dxdy_min + 1;
    derror = tmp & 0xffff;
    error = 0;
    value = at_l1;
    for (int k = 0; k < V::kInts; ++k) {
      step_min.i[k] = ddy.i[k] + static_cast<uint32_t>(dxdy_min) * ddx.i[k];
      step_max.i[k] = step_min.i[k] + ddx.i[k];
    }
    for (int k = 0; k < V::kFloats; ++k) {
      step_min.f[k] = ddy.f[k] + static_cast<float>(dxdy_min) * ddx.f[k];
      step_max.f[k] = step_min.f[k] + ddx.f[k];
    }
  }
  int x() const { return x1; }
  const V& values() const { return value; }

  // To the next row: x1 moves by ceil of the slope when the fraction carries.
  void next_row() {
    error += derror;
    if (error > 0) {
      error -= 65536;
      x1 += dxdy_max;
      value.add(step_max);
    } else {
      x1 += dxdy_min;
      value.add(step_min);
    }
  }
};

// The same edge for integer values, without the branch: x1 is the ceiling of the
// edge's 16.16 position, and a value is its start plus k · dq/dy plus (x1 - l1.x) · dq/dx,
// modulo 2^32 - exactly what the row steps of the stepped edge add up to (each is dq/dy
// plus the row's shift of x1 times dq/dx, in the same wrapping arithmetic).
template <class V>
struct LeftEdgeDirect {
  uint32_t xl, dxl;  // 16.16 position and slope
  V base;            // the values at column 0 of the row: at_l1 - l1.x · dq/dx + k · dq/dy
  V ddx, ddy;

  void start(const ZBufferPoint& l1, const ZBufferPoint& l2, const V& at_l1, const V& dx,
             const V& dy_step) {
    const int dy = l2.y - l1.y;
    dxl = static_cast<uint32_t>(dy > 0 ? ((l2.x - l1.x) * 65536) / dy : 0);  // toward zero
    xl = static_cast<uint32_t>(l1.x) << 16;
    ddx = dx;
    ddy = dy_step;
    for (int k = 0; k < V::kInts; ++k) base.i[k] = at_l1.i[k] - static_cast<uint32_t>(l1.x) * dx.i[k];
  }
  int x() const { return static_cast<int32_t>(xl + 0xffffu) >> 16; }  // ceiling
  V values() const {
    V v;
    const uint32_t x1 = static_cast<uint32_t>(x());
    for (int k = 0; k < V::kInts; ++k) v.i[k] = base.i[k] + x1 * ddx.i[k];
    return v;
  }
  void next_row() {
    xl += dxl;
    for (int k = 0; k < V::kInts; ++k) base.i[k] += ddy.i[k];
  }
};

// The direct form for depth alone (the flat filler): one product per drawn row costs
// less than the branch. With more values the products outweigh it.
template <class V>
using LeftEdge = std::conditional_t<V::kFloats == 0 && V::kInts == 1, LeftEdgeDirect<V>, LeftEdgeStepped<V>>;

struct RightEdge {
  uint32_t x2, dx2dy2;  // 16.16

  void start(const ZBufferPoint& r1, const ZBufferPoint& r2) {
    const int dy = r2.y - r1.y;
    dx2dy2 = static_cast<uint32_t>(dy > 0 ? ((r2.x - r1.x) * 65536) / dy : 0);
    x2 = static_cast<uint32_t>(r1.x) << 16;
  }
  int x() const { return static_cast<int32_t>(x2) >> 16; }  // floor
};

// A pixel's z is an affine function of its position: the left edge starts at a point
// (p0, or p1 for a left edge that begins there) with that point's z and moves by dz/dy
// per row and dz/dx per pixel it shifts, and the row steps on by dz/dx. So in whole
// numbers z(x, y) = z(a) + (y - a.y) * dz/dy + (x - a.x) * dz/dx, taken modulo 2^32. Every
// pixel drawn lies in the points' bounding box, where that function has its extremes at
// the corners: when they all lie in 0..2^30 - 1, no candidate depth exceeds 65535. (The
// left edge begins at p1 only when p1 lies left of the long edge.)
//
// Most triangles lie well inside the depth range: the change of z across the box is at
// most |dz/dx| times its width plus |dz/dy| times its height (a pixel is never farther
// than that from a in either direction), and when z(a) is that far from both ends, the
// corners need not be looked at.
struct DepthBox {
  int x0, x1, y0, y1;  // the bounding box, both ends included
  int64_t dzdx, dzdy;

  int64_t reach() const {
    return (dzdx < 0 ? -dzdx : dzdx) * (x1 - x0) + (dzdy < 0 ? -dzdy : dzdy) * (y1 - y0);
  }
  static bool within_reach(uint32_t za, int64_t reach) { return za >= reach && za + reach < (int64_t{1} << 30); }
  bool fits(const ZBufferPoint& a, uint32_t za, int64_t reach) const {
    return within_reach(za, reach) || fits_exactly(a, za);
  }
  bool fits_exactly(const ZBufferPoint& a, uint32_t za) const {
    const int64_t dx0 = (x0 - a.x) * dzdx, dx1 = (x1 - a.x) * dzdx;
    const int64_t dy0 = (y0 - a.y) * dzdy, dy1 = (y1 - a.y) * dzdy;
    const int64_t lo = za + std::min(dx0, dx1) + std::min(dy0, dy1);
    const int64_t hi = za + std::max(dx0, dx1) + std::max(dy0, dy1);
    return lo >= 0 && hi < (int64_t{1} << 30);
  }
};

// The rows of a triangle whose points are sorted by y, with its per-pixel (ddx) and
// per-row (ddy) gradients; `p1_right`: p1 lies right of the long edge p0-p2.
template <bool kClamp, class F>
void fill_rows(const ZBuffer* zb, const F& filler, const ZBufferPoint* p0, const ZBufferPoint* p1,
               const ZBufferPoint* p2, const typename F::Values& v0,
               const typename F::Values& v1, const typename F::Values& ddx,
               const typename F::Values& ddy, bool p1_right) {
  using V = typename F::Values;
  // Read once: the rows' stores could otherwise make the compiler read them again.
  const int linesize = zb->linesize, xsize = zb->xsize;
  unsigned char* prow = reinterpret_cast<unsigned char*>(zb->pbuf) + p0->y * linesize;
  uint16_t* zrow = zb->zbuf + p0->y * xsize;
  LeftEdge<V> left;
  RightEdge right;

  const auto draw_rows = [&](int nb_lines) {
    for (; nb_lines > 0; --nb_lines) {
      const int x1 = left.x();
      const int n = right.x() - x1;
      if (n >= 0) {
        PIXEL* pp = reinterpret_cast<PIXEL*>(prow) + x1;
        uint16_t* pz = zrow + x1;
        if constexpr (HasOwnRow<F>)
          filler.template row<kClamp>(pp, pz, n, xsize - x1, left.values());
        else
          draw_row_in_fours<kClamp>(filler.span(left.values()), pp, pz, n);
      }
      left.next_row();
      right.x2 += right.dx2dy2;
      prow += linesize;
      zrow += xsize;
    }
  };

  // Upper part, rows p0.y to p1.y - 1: the long edge p0-p2 is on the left when p1 lies to
  // its right. Lower part, rows p1.y to p2.y: only the short edge changes.
  if (p1_right) {
    left.start(*p0, *p2, v0, ddx, ddy);
    right.start(*p0, *p1);
  } else {
    left.start(*p0, *p1, v0, ddx, ddy);
    right.start(*p0, *p2);
  }
  draw_rows(p1->y - p0->y);
  if (p1_right)
    right.start(*p1, *p2);
  else
    left.start(*p1, *p2, v1, ddx, ddy);
  draw_rows(p2->y - p1->y + 1);
}

// Sorts by y; strict comparisons keep points of equal y in argument order.
inline void sort_by_y(ZBufferPoint*& p0, ZBufferPoint*& p1, ZBufferPoint*& p2) {
  if (p1->y < p0->y) std::swap(p0, p1);
  if (p2->y < p0->y) {
    ZBufferPoint* last = p2;
    p2 = p1;
    p1 = p0;
    p0 = last;
  } else if (p2->y < p1->y) {
    std::swap(p1, p2);
  }
}

// The edge vectors p1 - p0 and p2 - p0 of points sorted by y, scaled by the reciprocal of
// twice the signed area, which give the gradients of every interpolant.
struct EdgeVectors {
  float fdx1, fdy1, fdx2, fdy2;
  bool p1_right;  // the area is positive: p1 lies right of the long edge p0-p2

  // False for points on one line, which draw nothing.
  bool set(const ZBufferPoint* p0, const ZBufferPoint* p1, const ZBufferPoint* p2) {
    float fz = gl_screen_area(p1->x - p0->x, p1->y - p0->y, p2->x - p0->x, p2->y - p0->y);
    if (fz == 0.0f) return false;
    p1_right = fz > 0;
    fdx1 = static_cast<float>(p1->x - p0->x);
    fdy1 = static_cast<float>(p1->y - p0->y);
    fdx2 = static_cast<float>(p2->x - p0->x);
    fdy2 = static_cast<float>(p2->y - p0->y);
    fz = 1.0f / fz;
    fdx1 *= fz;
    fdy1 *= fz;
    fdx2 *= fz;
    fdy2 *= fz;
    return true;
  }
  // The gradients of a quantity whose differences from p0 are d1 at p1 and d2 at p2.
  float ddx(float d1, float d2) const { return fdy2 * d1 - fdy1 * d2; }
  float ddy(float d1, float d2) const { return fdx1 * d2 - fdx2 * d1; }
  // The same for an integer quantity: the differences taken in integers, the gradients
  // truncated.
  uint32_t ddx(uint32_t q0, uint32_t q1, uint32_t q2) const { return to_fixed(ddx(diff(q1, q0), diff(q2, q0))); }
  uint32_t ddy(uint32_t q0, uint32_t q1, uint32_t q2) const { return to_fixed(ddy(diff(q1, q0), diff(q2, q0))); }
  static float diff(uint32_t a, uint32_t b) { return static_cast<float>(static_cast<int32_t>(a - b)); }
};

// Fills a triangle with filler F, which provides:
//   Values                    Interpolants<NI, NF>: what it interpolates
//   static Values read(p)     their values at a point
//   bool begin(zb)            first of all; false draws nothing
//   void prepare(p0, p1, p2)  once the area is known to be non-zero; points sorted by y
//   void setup(ddx)           with the per-pixel gradients, before the rows
//   Span span(left)           a row's pixel stepper (see put_pixel), or instead
//   void row<kClamp>(pp, pz, n, room, left)  its own row routine (HasOwnRow)
template <class F>
void fill_triangle(ZBuffer* zb, ZBufferPoint* p0, ZBufferPoint* p1, ZBufferPoint* p2) {
  using V = typename F::Values;
  F filler;
  if (!filler.begin(*zb)) return;

  sort_by_y(p0, p1, p2);
  EdgeVectors e;
  if (!e.set(p0, p1, p2)) return;

  filler.prepare(p0, p1, p2);
  const V v0 = F::read(*p0), v1 = F::read(*p1), v2 = F::read(*p2);
  V ddx, ddy;
  for (int k = 0; k < V::kInts; ++k) {
    ddx.i[k] = e.ddx(v0.i[k], v1.i[k], v2.i[k]);
    ddy.i[k] = e.ddy(v0.i[k], v1.i[k], v2.i[k]);
  }
  for (int k = 0; k < V::kFloats; ++k) {
    const float d1 = v1.f[k] - v0.f[k];
    const float d2 = v2.f[k] - v0.f[k];
    ddx.f[k] = e.ddx(d1, d2);
    ddy.f[k] = e.ddy(d1, d2);
  }
  filler.setup(ddx);

  const DepthBox box{std::min({p0->x, p1->x, p2->x}), std::max({p0->x, p1->x, p2->x}), p0->y,
                     p2->y, static_cast<int32_t>(ddx.i[0]), static_cast<int32_t>(ddy.i[0])};
  const bool p1_right = e.p1_right;
  const int64_t reach = box.reach();
  if (box.fits(*p0, v0.i[0], reach) && (p1_right || box.fits(*p1, v1.i[0], reach)))
    fill_rows<false>(zb, filler, p0, p1, p2, v0, v1, ddx, ddy, p1_right);
  else
    fill_rows<true>(zb, filler, p0, p1, p2, v0, v1, ddx, ddy, p1_right);
}

// ---- The four fillers -------------------------------------------------------------

inline uint32_t z_of(const ZBufferPoint& p) { return static_cast<uint32_t>(p.z); }

// Where SSE2 is part of the baseline (x86-64), rows of the flat filler are drawn eight
// pixels a step; the scalar rows are their twin, used elsewhere and for the rest.
inline constexpr bool kVectorRows = vexa::wide::kVector;
#if defined(__SSE2__)

// Eight pixels of a row whose candidate depths all fit 16 bits: lane k's candidate is
// z + k·dz. With z·4 + k·dz·4 in a 32-bit lane, the high half is the candidate z >> 14
// (below 2^30, z·4 does not wrap), which the arithmetic shift and the signed pack carry
// over exactly as 16 bits. The test candidate >= stored is a saturating difference
// stored - candidate of 0; lanes left out and lanes that fail write back what they read.
struct FlatLanes {
  __m128i step_lo, step_hi;  // k·dz·4 for lanes 0-3 and 4-7
  __m128i color;             // the pixel in every lane

  void set(uint32_t dz, PIXEL c) {
    // (0, d, 2d, 3d) as (0, d, 0, d) + (0, 0, 2d, 2d), all sums modulo 2^32.
    const __m128i d = _mm_set1_epi32(static_cast<int>(dz << 2));
    const __m128i d2 = _mm_add_epi32(d, d);
    step_lo = _mm_add_epi32(_mm_and_si128(d, _mm_setr_epi32(0, -1, 0, -1)),
                            _mm_and_si128(d2, _mm_setr_epi32(0, 0, -1, -1)));
    step_hi = _mm_add_epi32(step_lo, _mm_add_epi32(d2, d2));
    color = _mm_set1_epi16(static_cast<short>(c));
  }
  // The first n + 1 lanes (n from 0 to 7).
  static __m128i first_lanes(int n) {
    alignas(16) static constexpr uint16_t kMasks[8][8] = {
        {0xffff, 0, 0, 0, 0, 0, 0, 0},
        {0xffff, 0xffff, 0, 0, 0, 0, 0, 0},
        {0xffff, 0xffff, 0xffff, 0, 0, 0, 0, 0},
        {0xffff, 0xffff, 0xffff, 0xffff, 0, 0, 0, 0},
        {0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0, 0, 0},
        {0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0, 0},
        {0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0},
        {0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff}};
    return _mm_load_si128(reinterpret_cast<const __m128i*>(kMasks[n]));
  }
  // old with the lanes of `mask` taken from `value`.
  static __m128i blend(__m128i old, __m128i value, __m128i mask) {
    return _mm_xor_si128(old, _mm_and_si128(_mm_xor_si128(old, value), mask));
  }
  // The candidates of the eight cells from the one whose z·4 is z4.
  __m128i candidates(uint32_t z4) const {
    const __m128i base = _mm_set1_epi32(static_cast<int>(z4));
    return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(base, step_lo), 16),
                           _mm_srai_epi32(_mm_add_epi32(base, step_hi), 16));
  }
  // The depth test and writes of the eight cells, or of the `lanes` among them. With
  // d = stored - candidate, saturated, a candidate passes where d is 0, and the new depth
  // is candidate + d: the candidate where it passes, stored where it fails (d is then
  // stored - candidate exactly). A lane left out gets the candidate 0, so stored + 0.
  template <bool kAllLanes>
  [[gnu::always_inline]] void put(PIXEL* pp, uint16_t* pz, __m128i candidate, __m128i lanes) const {
    __m128i* zcell = reinterpret_cast<__m128i*>(pz);
    __m128i* pcell = reinterpret_cast<__m128i*>(pp);
    if (!kAllLanes) candidate = _mm_and_si128(candidate, lanes);
    const __m128i d = _mm_subs_epu16(_mm_loadu_si128(zcell), candidate);
    _mm_storeu_si128(zcell, _mm_add_epi16(candidate, d));
    __m128i pass = _mm_cmpeq_epi16(d, _mm_setzero_si128());
    if (!kAllLanes) pass = _mm_and_si128(pass, lanes);
    _mm_storeu_si128(pcell, blend(_mm_loadu_si128(pcell), color, pass));
  }
  // A row of one cell, without the lanes: its candidate is the top half of z·4 as in
  // the lanes (z below 2^30), the test and writes those of put_pixel.
  void draw_one(PIXEL* pp, uint16_t* pz, uint32_t z4) const {
    const uint32_t zz = z4 >> 16;
    if (zz >= *pz) {
      *pp = static_cast<PIXEL>(_mm_cvtsi128_si32(color));
      *pz = static_cast<uint16_t>(zz);
    }
  }
  // The first n + 1 (1 to 8) of the eight cells from pz; z4 is the first one's z·4.
  void draw(PIXEL* pp, uint16_t* pz, int n, uint32_t z4) const {
    put<false>(pp, pz, candidates(z4), first_lanes(n));
  }
  // A row of n + 1 cells, n at least 8: eight at a time from the left, then the last
  // eight of the row, which may overlap the group before. A cell drawn twice is drawn
  // the same way again: its stored depth is then its candidate (which passes and writes
  // the same bytes) or above it (which fails again).
  void draw_long(PIXEL* pp, uint16_t* pz, int n, uint32_t z4, uint32_t dz4) const {
    const uint32_t z4_last = z4 + static_cast<uint32_t>(n - 7) * dz4;
    PIXEL* const pp_last = pp + (n - 7);
    uint16_t* const pz_last = pz + (n - 7);
    for (; pz < pz_last; pp += 8, pz += 8, z4 += 8 * dz4) put<true>(pp, pz, candidates(z4), __m128i{});
    put<true>(pp_last, pz_last, candidates(z4_last), __m128i{});
  }
};

// The rows of a triangle whose candidate depths all fit, eight cells a step, where every
// row's eight cells from its left end lie inside both buffers (they may run past the row
// into the next one, whose cells are written back as they were read). The state of both
// edges is kept in locals. kSharedRows: the pixel rows are as long as the depth rows, so
// that a pixel lies a fixed distance in bytes from its depth.
//
// Both ends step in one 64-bit sum: the right end (16.16) in the high half, the left end
// (16.16 plus 0xffff, whose top half is the ceiling) in the low half. Exact: each step
// takes the left end to the next row of its edge, at most to the edge's lower point, so
// it stays between two columns of the frame, in 0..2^31 - 1, and never carries into or
// borrows from the right end: each half holds what its own 32-bit sum holds. Only the
// step after the triangle's last row goes past an edge, and nothing reads it.
template <bool kSharedRows>
struct FlatWideRows {
  FlatLanes lanes;
  uint16_t* zrow;           // the row's first depth cell
  PIXEL* prow;              // and its first pixel (kSharedRows: unused)
  uintptr_t to_pixel;       // kSharedRows: pixel address minus depth address
  ptrdiff_t zstep, pstep;   // cells per row
  uint64_t ends;            // right end << 32 | left end
  uint32_t dxl, dx2;        // the steps of the left and the right end
  uint32_t z4, dz4dy, dz4;  // z·4 at column 0 of the row, its step per row and per column

  void set_left(uint32_t x, uint32_t dx) {
    ends = (ends >> 32 << 32) | (x + 0xffffu);
    dxl = dx;
  }
  void set_right(uint32_t x, uint32_t dx) {
    ends = static_cast<uint64_t>(x) << 32 | static_cast<uint32_t>(ends);
    dx2 = dx;
  }

  [[gnu::always_inline]] void draw(int nb_lines) {
    uint16_t* zr = zrow;
    PIXEL* pr = prow;
    uint64_t e = ends;
    const uint64_t de = (static_cast<uint64_t>(dx2) << 32) + static_cast<uint64_t>(static_cast<int32_t>(dxl));
    uint32_t z = z4;
    for (; nb_lines > 0; --nb_lines) {
      const ptrdiff_t x1 = static_cast<int32_t>(static_cast<uint32_t>(e)) >> 16;
      const ptrdiff_t n = (static_cast<int32_t>(static_cast<uint32_t>(e >> 32)) >> 16) - x1;
      const uint32_t zx = z + static_cast<uint32_t>(x1) * dz4;
      uint16_t* const pz = zr + x1;
      PIXEL* const pp = kSharedRows ? reinterpret_cast<PIXEL*>(reinterpret_cast<uintptr_t>(pz) + to_pixel) : pr + x1;
      if (n == 0)
        lanes.draw_one(pp, pz, zx);
      else if (static_cast<size_t>(n) < 8)
        lanes.draw(pp, pz, static_cast<int>(n), zx);
      else if (n >= 0)
        lanes.draw_long(pp, pz, static_cast<int>(n), zx, dz4);
      e += de;
      z += dz4dy;
      zr += zstep;
      if (!kSharedRows) pr += pstep;
    }
    zrow = zr;
    prow = pr;
    ends = e;
    z4 = z;
  }
};
#endif

// One colour, from the point that sorts last.
struct Flat {
  using Values = Interpolants<1, 0>;
  struct Span {
    uint32_t z, dz;
    PIXEL c;
    PIXEL color() const { return c; }
    void step() { z += dz; }
  };
  PIXEL color = 0;
  uint32_t dzdx = 0;
#if defined(__SSE2__)
  FlatLanes lanes;
#endif

  static Values read(const ZBufferPoint& p) { return {{z_of(p)}, {}}; }
  bool begin(const ZBuffer&) { return true; }
  void prepare(const ZBufferPoint*, const ZBufferPoint*, const ZBufferPoint* p2) {
    color = zb_rgb_to_pixel(p2->r, p2->g, p2->b);
  }
  void setup(const Values& ddx) {
    dzdx = ddx.i[0];
#if defined(__SSE2__)
    lanes.set(dzdx, color);
#endif
  }
  Span span(const Values& left) const { return {left.i[0], dzdx, color}; }

  // Rows whose depths all fit go eight pixels a step: long rows always (they stay inside
  // the row), short ones where the row has room for eight cells; the rest, and rows that
  // may clamp, one pixel at a time.
  template <bool kClamp, bool kUseVector = kVectorRows>
  void row(PIXEL* pp, uint16_t* pz, int n, [[maybe_unused]] int room, const Values& left) const {
#if defined(__SSE2__)
    if constexpr (kUseVector && !kClamp) {
      const uint32_t z4 = left.i[0] << 2;
      if (n >= 8) {
        lanes.draw_long(pp, pz, n, z4, dzdx << 2);
        return;
      }
      if (room >= 8) {
        lanes.draw(pp, pz, n, z4);
        return;
      }
    }
#endif
    draw_row_in_fours<kClamp>(span(left), pp, pz, n);
  }

};

#if defined(__SSE2__)
// The rows of a flat triangle from FlatWideRows, its edges as LeftEdgeDirect and
// RightEdge keep them.
template <bool kSharedRows>
void draw_flat_wide(const ZBuffer* zb, const FlatLanes& lanes, const ZBufferPoint* p0, const ZBufferPoint* p1,
                    const ZBufferPoint* p2, uint32_t dzdx, uint32_t dzdy, bool p1_right) {
  const auto slope = [](const ZBufferPoint* a, const ZBufferPoint* b) {
    const int dy = b->y - a->y;
    return static_cast<uint32_t>(dy > 0 ? ((b->x - a->x) * 65536) / dy : 0);  // toward zero
  };
  const auto fixed = [](const ZBufferPoint* a) { return static_cast<uint32_t>(a->x) << 16; };
  // z·4 at column 0 of a's row, where a left edge starts at a.
  const auto z4_at = [dzdx](const ZBufferPoint* a) { return (z_of(*a) - static_cast<uint32_t>(a->x) * dzdx) << 2; };
  FlatWideRows<kSharedRows> rows;
  rows.lanes = lanes;
  rows.zstep = zb->xsize;
  rows.pstep = zb->linesize >> 1;
  rows.zrow = zb->zbuf + p0->y * rows.zstep;
  rows.prow = zb->pbuf + p0->y * rows.pstep;
  rows.to_pixel = reinterpret_cast<uintptr_t>(rows.prow) - reinterpret_cast<uintptr_t>(rows.zrow);
  rows.dz4 = dzdx << 2;
  rows.dz4dy = dzdy << 2;
  // Upper part: the long edge p0-p2 is on the left when p1 lies to its right.
  rows.ends = 0;
  rows.set_left(fixed(p0), slope(p0, p1_right ? p2 : p1));
  rows.set_right(fixed(p0), slope(p0, p1_right ? p1 : p2));
  rows.z4 = z4_at(p0);
  rows.draw(p1->y - p0->y);
  // Lower part: only the short edge changes.
  if (p1_right) {
    rows.set_right(fixed(p1), slope(p1, p2));
  } else {
    rows.set_left(fixed(p1), slope(p1, p2));
    rows.z4 = z4_at(p1);
  }
  rows.draw(p2->y - p1->y + 1);
}

// A flat triangle drawn by FlatWideRows from start to end where that gives what
// fill_triangle<Flat> gives: its candidate depths fit (DepthBox) and the eight cells from
// every row's left end lie inside both buffers, up to the last row, p2.y, and the
// rightmost column (the pixel rows are at least as long as the depth rows). False, with
// nothing drawn, leaves the triangle to fill_triangle<Flat>.
[[gnu::always_inline]] inline bool fill_flat_wide(const ZBuffer* zb, ZBufferPoint* p0, ZBufferPoint* p1, ZBufferPoint* p2) {
  sort_by_y(p0, p1, p2);
  EdgeVectors e;
  if (!e.set(p0, p1, p2)) return true;  // on one line: nothing to draw
  const uint32_t z0 = z_of(*p0), z1 = z_of(*p1);
  const uint32_t dzdx = e.ddx(z0, z1, z_of(*p2)), dzdy = e.ddy(z0, z1, z_of(*p2));
  const DepthBox box{std::min({p0->x, p1->x, p2->x}), std::max({p0->x, p1->x, p2->x}), p0->y,
                     p2->y, static_cast<int32_t>(dzdx), static_cast<int32_t>(dzdy)};
  const int64_t reach = box.reach();
  if (!box.fits(*p0, z0, reach) || (!e.p1_right && !box.fits(*p1, z1, reach))) return false;
  if ((zb->ysize - p2->y) * zb->xsize - box.x1 < 8) return false;
  FlatLanes lanes;
  lanes.set(dzdx, zb_rgb_to_pixel(p2->r, p2->g, p2->b));
  if (zb->linesize == 2 * zb->xsize)
    draw_flat_wide<true>(zb, lanes, p0, p1, p2, dzdx, dzdy, e.p1_right);
  else
    draw_flat_wide<false>(zb, lanes, p0, p1, p2, dzdx, dzdy, e.p1_right);
  return true;
}
#endif

// The flat filler: eight cells a step where SSE2 is there (kUseVector), else, and for
// the triangles the wide rows leave, by fill_triangle.
template <bool kUseVector = kVectorRows>
void fill_flat(ZBuffer* zb, ZBufferPoint* p0, ZBufferPoint* p1, ZBufferPoint* p2) {
#if defined(__SSE2__)
  if (kUseVector && fill_flat_wide(zb, p0, p1, p2)) return;
#endif
  fill_triangle<Flat>(zb, p0, p1, p2);
}

// Gouraud colour, all three components stepped by one addition on a packed word:
//   bits 31-22 red (16-bit red's bits 6-15), 21 guard, 20-12 blue (bits 7-15),
//   11 guard, 10-0 green (bits 5-15).
// Clearing the guard bits after each step keeps a carry (or, for a negative step, the
// wrap) of one field out of the next, so each field wraps within its own width.
struct Smooth {
  using Values = Interpolants<4, 0>;  // z, r, g, b
  static constexpr uint32_t kGuards = 0xffdff7ffu;
  static constexpr uint32_t kPixelBits = 0xf81f07e0u;  // top 5 red, 5 blue, 6 green
  struct Span {
    uint32_t z, dz, rgb, drgb;
    PIXEL color() const {
      const uint32_t c = rgb & kPixelBits;
      return static_cast<PIXEL>(c | (c >> 16));  // red to 15-11, blue to 4-0
    }
    void step() {
      z += dz;
      rgb = (rgb + drgb) & kGuards;
    }
  };
  uint32_t dzdx = 0, drgbdx = 0;

  static Values read(const ZBufferPoint& p) {
    return {{z_of(p), static_cast<uint32_t>(p.r), static_cast<uint32_t>(p.g),
             static_cast<uint32_t>(p.b)},
            {}};
  }
  bool begin(const ZBuffer&) { return true; }
  void prepare(const ZBufferPoint*, const ZBufferPoint*, const ZBufferPoint*) {}
  void setup(const Values& ddx) {
    dzdx = ddx.i[0];
    // Divisions truncate toward zero (not a shift) for negative gradients.
    const auto dr = static_cast<uint32_t>(static_cast<int32_t>(ddx.i[1]) / 64);
    const auto dg = static_cast<uint32_t>(static_cast<int32_t>(ddx.i[2]) / 32);
    const auto db = static_cast<uint32_t>(static_cast<int32_t>(ddx.i[3]) / 128);
    drgbdx = (dr << 22) | (dg & 0x7ffu) | ((db << 12) & 0x1ff000u);
  }
  Span span(const Values& left) const {
    const uint32_t rgb = ((left.i[1] << 16) & 0xffc00000u) | ((left.i[2] >> 5) & 0x7ffu) |
                         ((left.i[3] << 5) & 0x1ff000u);
    return {left.i[0], dzdx, rgb, drgbdx};
  }
};

// A texel of the 256 x 256 texture: row from bits 22-29 of t, column from bits 14-21 of s,
// so coordinates beyond the usual range repeat the texture and every read lies inside it.
struct TextureSpan {
  uint32_t z, dz, s, ds, t, dt;
  const PIXEL* texture;
  PIXEL color() const { return texture[((t & 0x3fc00000u) | (s & 0x3fc000u)) >> 14]; }
  void step() {
    z += dz;
    s += ds;
    t += dt;
  }
};

// Both texture fillers draw nothing without a texture.
struct TextureBase {
  const PIXEL* texture = nullptr;
  bool begin(const ZBuffer& zb) {
    texture = zb.current_texture;
    return texture != nullptr;
  }
};

// Texture coordinates interpolated linearly on the screen.
struct Mapping : TextureBase {
  using Values = Interpolants<3, 0>;  // z, s, t
  uint32_t dzdx = 0, dsdx = 0, dtdx = 0;

  static Values read(const ZBufferPoint& p) {
    return {{z_of(p), static_cast<uint32_t>(p.s), static_cast<uint32_t>(p.t)}, {}};
  }
  void prepare(const ZBufferPoint*, const ZBufferPoint*, const ZBufferPoint*) {}
  void setup(const Values& ddx) {
    dzdx = ddx.i[0];
    dsdx = ddx.i[1];
    dtdx = ddx.i[2];
  }
  TextureSpan span(const Values& left) const {
    return {left.i[0], dzdx, left.i[1], dsdx, left.i[2], dtdx, texture};
  }
};

// Texture coordinates corrected for perspective: s*z and t*z interpolate linearly, and
// s, t are recovered by one division per block of 8 pixels (and once for the tail),
// stepping linearly in between.
struct MappingPerspective : TextureBase {
  using Values = Interpolants<1, 2>;  // z; s*z, t*z
  uint32_t dzdx = 0;
  float fdzdx = 0, fndzdx = 0, dszdx = 0, dtzdx = 0, ndszdx = 0, ndtzdx = 0;

  static Values read(const ZBufferPoint& p) { return {{z_of(p)}, {p.sz, p.tz}}; }
  // z as a float is the signed int, like every other integer converted to float here.
  static float z_to_float(uint32_t z) { return static_cast<float>(static_cast<int32_t>(z)); }
  // The points keep s*z and t*z for the caller.
  static void store_products(ZBufferPoint* p) {
    const float z = z_to_float(z_of(*p));
    p->sz = static_cast<float>(p->s) * z;
    p->tz = static_cast<float>(p->t) * z;
  }
  void prepare(ZBufferPoint* p0, ZBufferPoint* p1, ZBufferPoint* p2) {
    store_products(p0);
    store_products(p1);
    store_products(p2);
  }
  void setup(const Values& ddx) {
    dzdx = ddx.i[0];
    fdzdx = z_to_float(dzdx);
    fndzdx = 8 * fdzdx;
    dszdx = ddx.f[0];
    dtzdx = ddx.f[1];
    ndszdx = 8 * dszdx;
    ndtzdx = 8 * dtzdx;
  }
  // A row depth of 0 has no reciprocal; s and t are then taken as 0.
  static float reciprocal(float fz) { return fz != 0.0f ? 1.0f / fz : 0.0f; }

  template <bool kClamp>
  void row(PIXEL* pp, uint16_t* pz, int n, int, const Values& left) const {
    TextureSpan span{left.i[0], dzdx, 0, 0, 0, 0, texture};
    float fz = z_to_float(left.i[0]);  // the row's own float depth
    float zinv = reciprocal(fz);
    float sz = left.f[0], tz = left.f[1];
    for (;;) {
      // Exact s, t at the block's first pixel, and their derivatives there.
      const float ss = sz * zinv, tt = tz * zinv;
      span.s = to_fixed(ss);
      span.t = to_fixed(tt);
      span.ds = to_fixed((dszdx - fdzdx * ss) * zinv);
      span.dt = to_fixed((dtzdx - fdzdx * tt) * zinv);
      if (n <= 6) break;  // fewer than 8 pixels left
      for (int k = 0; k < 8; ++k) put_pixel<kClamp>(span, pp + k, pz + k);
      pp += 8;
      pz += 8;
      fz += fndzdx;
      zinv = reciprocal(fz);
      sz += ndszdx;
      tz += ndtzdx;
      n -= 8;
    }
    for (; n >= 0; --n, ++pp, ++pz) put_pixel<kClamp>(span, pp, pz);
  }
};

}  // namespace vexa::tri

#endif
