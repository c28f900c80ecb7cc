// Double-double arithmetic: a value is the unevaluated sum hi + lo of two doubles with
// |lo| <= half an ulp of hi, about 106 significant bits. Each operation below loses at
// most a few units of 2^-104 relative to its result. Exact IEEE double arithmetic in
// round-to-nearest is assumed: no fused multiply-add (-ffp-contract=off), no x87
// extended registers (SSE2 on x86, soft float on ARM).
#ifndef VEXA_DOUBLE_DOUBLE_H
#define VEXA_DOUBLE_DOUBLE_H

namespace exact_math {

struct DD {
  double hi;
  double lo;
};

// s + err == a + b exactly, for any a, b.
inline DD two_sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// The same when |a| >= |b| (or a is 0).
inline DD quick_two_sum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a = hi + lo with hi holding the top 26 bits: products of halves are exact.
// |a| must stay below about 2^995 (the factor would overflow).
inline DD split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// p + err == a * b exactly (barring underflow of err).
inline DD two_prod(double a, double b) {
  const double p = a * b;
  const DD as = split(a);
  const DD bs = split(b);
  return {p, ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo};
}

inline DD dd_neg(DD a) { return {-a.hi, -a.lo}; }

inline DD dd_add(DD a, DD b) {
  DD s = two_sum(a.hi, b.hi);
  const DD t = two_sum(a.lo, b.lo);
  s.lo += t.hi;
  s = quick_two_sum(s.hi, s.lo);
  s.lo += t.lo;
  return quick_two_sum(s.hi, s.lo);
}

inline DD dd_add(DD a, double b) {
  DD s = two_sum(a.hi, b);
  s.lo += a.lo;
  return quick_two_sum(s.hi, s.lo);
}

inline DD dd_mul(DD a, DD b) {
  DD p = two_prod(a.hi, b.hi);
  p.lo += a.hi * b.lo + a.lo * b.hi;
  return quick_two_sum(p.hi, p.lo);
}

inline DD dd_mul(DD a, double b) {
  DD p = two_prod(a.hi, b);
  p.lo += a.lo * b;
  return quick_two_sum(p.hi, p.lo);
}

// Long division with three partial quotients; the remainders are formed exactly enough
// that the quotient keeps double-double accuracy.
inline DD dd_div(DD a, DD b) {
  const double q1 = a.hi / b.hi;
  DD r = dd_add(a, dd_neg(dd_mul(b, q1)));
  const double q2 = r.hi / b.hi;
  r = dd_add(r, dd_neg(dd_mul(b, q2)));
  const double q3 = r.hi / b.hi;
  return dd_add(quick_two_sum(q1, q2), q3);
}

// c[0] + v*(c[1] + v*(c[2] + ...)): the leading coefficients in double-double, the
// tail (whose terms are too small to need it) in plain double arithmetic on v.hi.
template <int DdCount, int TailCount>
DD dd_horner(DD v, const DD (&dd_coeffs)[DdCount], const double (&tail)[TailCount]) {
  double t = tail[TailCount - 1];
  for (int i = TailCount - 2; i >= 0; i--) t = tail[i] + v.hi * t;
  DD p = {t, 0.0};
  for (int i = DdCount - 1; i >= 0; i--) p = dd_add(dd_mul(v, p), dd_coeffs[i]);
  return p;
}

}  // namespace exact_math

#endif
