// pow, correctly rounded: x^y = exp(y*log x) with log and exp summed in double-double,
// then rounded once (also in the subnormal range). The error before that rounding is
// about 2^-94 of the result at the extremes of the range (|y*log x| near 745) and far
// less for the spot and specular exponents, so the result is the correctly rounded one
// unless the exact value lies that close to a halfway point between two doubles. Exact
// powers can lie exactly on a halfway point ((3/1024)^34 needs 54 bits): those are
// computed in integers instead and rounded to even, as the exact value demands.
#include <bit>
#include <cmath>
#include <cstdint>

#include "double_double.h"
#include "exact_math.h"

namespace exact_math {
namespace {

// log m = 2s + 2s*w*P(w), s = (m-1)/(m+1), w = s*s <= 0.0295: P's coefficients are
// 1/(2i+1), i = 1..21 (the last term is below 2^-107 of the sum).
constexpr DD kLogCoeffs[] = {
    {0x1.5555555555555p-2, 0x1.5555555555555p-56},  {0x1.999999999999ap-3, -0x1.999999999999ap-57},
    {0x1.2492492492492p-3, 0x1.2492492492492p-57},  {0x1.c71c71c71c71cp-4, 0x1.c71c71c71c71cp-58},
    {0x1.745d1745d1746p-4, -0x1.745d1745d1746p-59}, {0x1.3b13b13b13b14p-4, -0x1.3b13b13b13b14p-58},
    {0x1.1111111111111p-4, 0x1.1111111111111p-60},  {0x1.e1e1e1e1e1e1ep-5, 0x1.e1e1e1e1e1e1ep-61},
    {0x1.af286bca1af28p-5, 0x1.af286bca1af28p-59},  {0x1.8618618618618p-5, 0x1.8618618618618p-59},
    {0x1.642c8590b2164p-5, 0x1.642c8590b2164p-60},
};
constexpr double kLogTail[] = {
    0x1.47ae147ae147bp-5, 0x1.2f684bda12f68p-5, 0x1.1a7b9611a7b96p-5, 0x1.0842108421084p-5,
    0x1.f07c1f07c1f08p-6, 0x1.d41d41d41d41dp-6, 0x1.bacf914c1bad0p-6, 0x1.a41a41a41a41ap-6,
    0x1.8f9c18f9c18fap-6, 0x1.7d05f417d05f4p-6,
};

// e^r = 1 + r*P(r), |r| <= 0.35: P's coefficients are 1/(n+1)!, n = 0..22 (the last
// term is below 2^-109 of the sum).
constexpr DD kExpCoeffs[] = {
    {0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.0000000000000p-1, 0x0.0p+0},
    {0x1.5555555555555p-3, 0x1.5555555555555p-57},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {0x1.6c16c16c16c17p-10, -0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-13, 0x1.a01a01a01a01ap-73},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {0x1.27e4fb7789f5cp-22, 0x1.cbbc05b4fa99ap-76},
    {0x1.ae64567f544e4p-26, -0x1.c062e06d1f209p-80},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {0x1.93974a8c07c9dp-37, 0x1.05d6f8a2efd1fp-92},
};
constexpr double kExpTail[] = {
    0x1.ae7f3e733b81fp-41, 0x1.ae7f3e733b81fp-45, 0x1.952c77030ad4ap-49,
    0x1.6827863b97d97p-53, 0x1.2f49b46814157p-57, 0x1.e542ba4020225p-62,
    0x1.71b8ef6dcf572p-66, 0x1.0ce396db7f853p-70, 0x1.761b41316381ap-75,
};

constexpr DD kLn2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
// ln 2 in three parts, the first two short enough that k times them is exact for the
// |k| < 2^11 that exp meets.
constexpr double kLn2Part1 = 0x1.62e42fefa3800p-1;
constexpr double kLn2Part2 = 0x1.ef35793c76000p-45;
constexpr double kLn2Part3 = 0x1.cc01f97b57a08p-87;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;

constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << 52) - 1;

// 2^n for a normal exponent n.
double pow2(int n) { return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52); }

// v * 2^n for a result that is exact (or overflows), n >= -1074 - 53.
double scale(double v, int n) {
  if (n > 1023) return v * pow2(1023) * pow2(n - 1023);  // may overflow, as it must
  if (n < -1022) return v * pow2(-1022) * pow2(n + 1022);
  return v * pow2(n);
}

// ln x for finite x > 0: x = 2^e * m with m in [sqrt(1/2), sqrt(2)).
DD log_dd(double x) {
  int e = 0;
  if (x < 0x1p-1022) {  // subnormal: make it normal first
    x *= 0x1p54;
    e = -54;
  }
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  e += static_cast<int>(bits >> 52) - 1023;
  double m = std::bit_cast<double>((bits & kMantissaMask) | (std::uint64_t{1023} << 52));
  if (m > 0x1.6a09e667f3bcdp+0) {
    m *= 0.5;
    e++;
  }
  const DD s = dd_div({m - 1.0, 0.0}, two_sum(m, 1.0));  // m - 1 is exact here
  const DD w = dd_mul(s, s);
  const DD two_s = {2.0 * s.hi, 2.0 * s.lo};
  const DD log_m = dd_add(two_s, dd_mul(two_s, dd_mul(w, dd_horner(w, kLogCoeffs, kLogTail))));
  return dd_add(dd_mul(kLn2, static_cast<double>(e)), log_m);
}

// e^t rounded once to double, for -746 < t.hi < 710.
double exp_rounded(DD t) {
  const double kd = t.hi * kInvLn2;
  const int k = static_cast<int>(kd + (kd >= 0.0 ? 0.5 : -0.5));
  const double kk = k;
  DD r = two_sum(t.hi - kk * kLn2Part1, t.lo);  // exact subtraction: t.hi is near k*ln 2
  r = dd_add(r, -kk * kLn2Part2);
  r = dd_add(r, dd_neg(two_prod(kk, kLn2Part3)));
  const DD e = dd_add(dd_mul(r, dd_horner(r, kExpCoeffs, kExpTail)), 1.0);  // in [0.7, 1.42]
  if (k >= -1021) return scale(e.hi, k);

  // Subnormal (or zero): round e * 2^(k+1074) to an integer count of 2^-1074.
  if (k + 1074 < -60) return 0.0;
  const double hi = e.hi * pow2(k + 1074);
  const double lo = e.lo * pow2(k + 1074);
  double n = hi >= 0x1p52 ? hi : (hi + 0x1p52) - 0x1p52;  // nearest integer, ties to even
  const double rest = (hi - n) + lo;
  const bool n_odd = (static_cast<std::uint64_t>(n) & 1) != 0;
  if (rest > 0.5 || (rest == 0.5 && n_odd)) n += 1.0;
  if (rest < -0.5 || (rest == -0.5 && n_odd)) n -= 1.0;
  return scale(n, -1074);
}

// v * 2^e rounded once to double (to nearest, ties to even; subnormals included).
double round_scaled(std::uint64_t v, int e) {
  const int width = 64 - std::countl_zero(v);
  const int top = width - 1 + e;                         // v * 2^e is in [2^top, 2^(top+1))
  const int precision = top >= -1022 ? 53 : top + 1075;  // bits the result can hold
  const int drop = width - precision;
  if (drop <= 0) return scale(static_cast<double>(v), e);
  if (drop > 64) return 0.0;
  const std::uint64_t kept = drop == 64 ? 0 : v >> drop;
  const std::uint64_t rest = drop == 64 ? v : v & ((std::uint64_t{1} << drop) - 1);
  const std::uint64_t half = std::uint64_t{1} << (drop - 1);
  const bool up = rest > half || (rest == half && (kept & 1) != 0);
  return scale(static_cast<double>(kept + (up ? 1 : 0)), e + drop);
}

// x^y when it is a dyadic number whose odd part fits in 64 bits, for finite x > 0 and
// y > 0: y = p/2^k, so x's odd part must be a perfect 2^k-th power. Returns false
// otherwise (then x^y is irrational or its odd part too long to be a halfway case).
bool exact_power(double x, double y, double* result) {
  if (y > 64.0) return false;  // an odd part >= 3 would overflow
  const double y64 = y * 64.0;
  if (y64 != static_cast<double>(static_cast<std::uint64_t>(y64))) return false;
  std::uint64_t p = static_cast<std::uint64_t>(y64);
  int k = 6;
  while (k > 0 && (p & 1) == 0) {
    p >>= 1;
    k--;
  }

  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t odd = bits & kMantissaMask;
  int g = -1074;
  if (biased != 0) {
    odd |= std::uint64_t{1} << 52;
    g = biased - 1075;
  }
  const int zeros = std::countr_zero(odd);
  odd >>= zeros;
  g += zeros;
  if (odd == 1) return false;  // a power of two: its powers are exact in double-double

  for (int i = 0; i < k; i++) {
    std::uint64_t root = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(odd)));
    while (root * root > odd) root--;
    while ((root + 1) * (root + 1) <= odd) root++;
    if (root * root != odd) return false;
    odd = root;
  }
  const std::int64_t g_times_p = static_cast<std::int64_t>(g) * static_cast<std::int64_t>(p);
  const std::int64_t denominator = std::int64_t{1} << k;
  if (g_times_p % denominator != 0) return false;

  std::uint64_t v = 1;
  for (std::uint64_t i = 0; i < p; i++) {
    if (v > UINT64_MAX / odd) return false;
    v *= odd;
  }
  *result = round_scaled(v, static_cast<int>(g_times_p / denominator));
  return true;
}

bool is_nan(double x) { return x != x; }
bool is_inf(double x) { return x - x != 0.0 && !is_nan(x); }
bool is_integer(double y) {
  return y - y == 0.0 &&
         (y >= 0x1p53 || y <= -0x1p53 || y == static_cast<double>(static_cast<std::int64_t>(y)));
}
bool is_odd_integer(double y) {
  return y > -0x1p53 && y < 0x1p53 && y == static_cast<double>(static_cast<std::int64_t>(y)) &&
         (static_cast<std::int64_t>(y) & 1) != 0;
}

}  // namespace

double pow(double x, double y) {
  if (y == 0.0 || x == 1.0) return 1.0;
  if (is_nan(x) || is_nan(y)) return x + y;
  const double ax = x < 0.0 ? -x : x;
  const bool negate = x < 0.0 && is_odd_integer(y);  // x = -0.0 counts as negative here
  if (x == 0.0 || is_inf(x)) {
    // 0^y and inf^y: a signed zero or infinity, odd integer powers keeping x's sign.
    const bool big = (x == 0.0) == (y < 0.0);
    const double magnitude = big ? HUGE_VAL : 0.0;
    return (std::signbit(x) && is_odd_integer(y)) ? -magnitude : magnitude;
  }
  if (is_inf(y)) {
    if (ax == 1.0) return 1.0;
    return (ax > 1.0) == (y > 0.0) ? HUGE_VAL : 0.0;
  }
  if (x < 0.0 && !is_integer(y)) return (x - x) / (x - x);  // NaN, flagged invalid

  const DD log_x = log_dd(ax);
  const double t_estimate = y * log_x.hi;
  double r;
  if (t_estimate > 710.0) {
    r = HUGE_VAL;
  } else if (t_estimate < -746.0) {
    r = 0.0;
  } else if (!(y > 0.0 && exact_power(ax, y, &r))) {
    r = exp_rounded(dd_mul(log_x, y));
  }
  return negate ? -r : r;
}

}  // namespace exact_math
