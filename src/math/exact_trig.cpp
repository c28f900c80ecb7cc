// Sine, cosine and tangent, correctly rounded. x = q*pi/2 + r with |r| <= pi/4 is
// found exactly for every double (the bits of 2/pi below), r is carried in
// double-double, the Taylor series of sin or cos is summed in double-double, and the
// sum is rounded once. The error before that rounding is below about 2^-100 of the
// result, so the result is the correctly rounded one unless the exact value lies within
// that distance of a halfway point between two doubles.
#include <bit>
#include <cstdint>

#include "double_double.h"
#include "exact_math.h"

namespace exact_math {
namespace {

// 2/pi in binary, 32 bits a word, from the first bit after the binary point: 1280 bits,
// enough for the largest double (exponent 1023) plus a 288-bit window.
constexpr std::uint32_t kTwoOverPi[] = {
    0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0, 0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561,
    0xb7246e3a, 0x424dd2e0, 0x06492eea, 0x09d1921c, 0xfe1deb1c, 0xb129a73e, 0xe88235f5, 0x2ebb4484,
    0xe99c7026, 0xb45f7e41, 0x3991d639, 0x835339f4, 0x9c845f8b, 0xbdf9283b, 0x1ff897ff, 0xde05980f,
    0xef2f118b, 0x5a0a6d1f, 0x6d367ecf, 0x27cb09b7, 0x4f463f66, 0x9e5fea2d, 0x7527bac7, 0xebe5f17b,
    0x3d0739f7, 0x8a5292ea, 0x6bfb5fb1, 0x1f8d5d08, 0x56033046, 0xfc7b6bab, 0xf0cfbc20, 0x9af4361d,
};
constexpr int kWindowWords = 9;

constexpr DD kPiOver2 = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};

// Coefficients of sin r = r + r*z*P(z) and cos r = 1 + z*Q(z), z = r*r, |r| <= pi/4:
// (-1)^i/(2i+1)! and (-1)^i/(2i)! for i = 1..14. The last term is below 2^-106 of the
// sum; terms below 2^-56 of it are summed in plain doubles.
constexpr DD kSinCoeffs[] = {
    {-0x1.5555555555555p-3, -0x1.5555555555555p-57},
    {0x1.1111111111111p-7, 0x1.1111111111111p-63},
    {-0x1.a01a01a01a01ap-13, -0x1.a01a01a01a01ap-73},
    {0x1.71de3a556c734p-19, -0x1.c154f8ddc6c00p-73},
    {-0x1.ae64567f544e4p-26, 0x1.c062e06d1f209p-80},
    {0x1.6124613a86d09p-33, 0x1.f28e0cc748ebep-87},
    {-0x1.ae7f3e733b81fp-41, -0x1.1d8656b0ee8cbp-97},
    {0x1.952c77030ad4ap-49, 0x1.ac981465ddc6cp-103},
};
constexpr double kSinTail[] = {
    -0x1.2f49b46814157p-57, 0x1.71b8ef6dcf572p-66,  -0x1.761b41316381ap-75,
    0x1.3f3ccdd165fa9p-84,  -0x1.d1ab1c2dccea3p-94, 0x1.259f98b4358adp-103,
};
constexpr DD kCosCoeffs[] = {
    {-0x1.0000000000000p-1, 0x0.0p+0},
    {0x1.5555555555555p-5, 0x1.5555555555555p-59},
    {-0x1.6c16c16c16c17p-10, 0x1.f49f49f49f49fp-65},
    {0x1.a01a01a01a01ap-16, 0x1.a01a01a01a01ap-76},
    {-0x1.27e4fb7789f5cp-22, -0x1.cbbc05b4fa99ap-76},
    {0x1.1eed8eff8d898p-29, -0x1.2aec959e14c06p-83},
    {-0x1.93974a8c07c9dp-37, -0x1.05d6f8a2efd1fp-92},
    {0x1.ae7f3e733b81fp-45, 0x1.1d8656b0ee8cbp-101},
};
constexpr double kCosTail[] = {
    -0x1.6827863b97d97p-53, 0x1.e542ba4020225p-62,  -0x1.0ce396db7f853p-70,
    0x1.f2cf01972f578p-80,  -0x1.88e85fc6a4e5ap-89, 0x1.0a18a2635085dp-98,
};

struct Reduced {
  DD r;   // |r| <= pi/4 (a hair more for the rounding of the last bits)
  int q;  // x = q*pi/2 + r, modulo 2*pi
};

// 32 bits of the little-endian number p starting at bit `pos` (bits below 0 read as 0).
std::uint32_t bits_at(const std::uint32_t* p, int words, int pos) {
  auto word = [&](int i) -> std::uint64_t { return i >= 0 && i < words ? p[i] : 0u; };
  const int i = pos >= 0 ? pos / 32 : -((31 - pos) / 32);
  const int shift = pos - 32 * i;
  const std::uint64_t pair = word(i) | (word(i + 1) << 32);
  return static_cast<std::uint32_t>(pair >> shift);
}

// x = m * 2^e with m a 53-bit integer. x*(2/pi) modulo 4 is m times a window of 2/pi's
// bits: bits of weight >= 4 in the product drop out and are not needed, the window
// starts just above them, and the bits beyond it add less than 2^-200. The product is
// exact, so the fraction f (x = (q + f)*pi/2) has at least 223 correct bits after the
// point; no double lies closer to a multiple of pi/2 than f = 2^-62 or so, so f
// keeps more than 150 significant bits before it is turned into double-double.
Reduced reduce(double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int e = biased - 1075;
  const int first = e >= 2 ? (e - 2) / 32 : 0;  // words before it only give multiples of 4

  constexpr int kProductWords = kWindowWords + 2;
  std::uint32_t product[kProductWords] = {};
  const std::uint32_t m_parts[2] = {static_cast<std::uint32_t>(m),
                                    static_cast<std::uint32_t>(m >> 32)};
  for (int a = 0; a < 2; a++) {
    std::uint64_t carry = 0;
    for (int b = 0; b < kWindowWords; b++) {
      const std::uint64_t w = kTwoOverPi[first + kWindowWords - 1 - b];  // little-endian
      const std::uint64_t t = std::uint64_t{m_parts[a]} * w + product[a + b] + carry;
      product[a + b] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    product[a + kWindowWords] = static_cast<std::uint32_t>(carry);
  }

  // product * 2^-point is x*(2/pi) less a multiple of 4.
  const int point = 32 * (first + kWindowWords) - e;
  int q = static_cast<int>(bits_at(product, kProductWords, point) & 3);
  constexpr int kFractionWords = 7;
  std::uint32_t f[kFractionWords];  // f[0] is the most significant
  for (int i = 0; i < kFractionWords; i++)
    f[i] = bits_at(product, kProductWords, point - 32 * (i + 1));

  // From [0, 1) to [-1/2, 1/2]: take 1 - f and count one more quarter turn.
  const bool negative = (f[0] >> 31) != 0;
  if (negative) {
    std::uint64_t borrow = 0;
    for (int i = kFractionWords - 1; i >= 0; i--) {
      const std::uint64_t t = 0 - std::uint64_t{f[i]} - borrow;
      f[i] = static_cast<std::uint32_t>(t);
      borrow = (t >> 32) != 0 ? 1 : 0;
    }
    q++;
  }

  // The words as one double-double, the least significant first so nothing is lost.
  DD frac = {0.0, 0.0};
  double weight = 0x1p-224;
  for (int i = kFractionWords - 1; i >= 0; i--) {
    frac = dd_add(frac, static_cast<double>(f[i]) * weight);
    weight *= 0x1p32;
  }
  DD r = dd_mul(frac, kPiOver2);
  if (negative) r = dd_neg(r);
  if (x < 0) {
    r = dd_neg(r);
    q = -q;
  }
  return {r, q & 3};
}

// Below this, x alone is the reduced argument.
constexpr double kNoReduction = 0.785;
// Below this, sin x and tan x round to x and cos x to 1 (x^2/6 is under a quarter ulp).
constexpr double kTiny = 0x1p-27;

Reduced reduce_any(double x) {
  if (x > -kNoReduction && x < kNoReduction) return {{x, 0.0}, 0};
  return reduce(x);
}

DD sin_kernel(DD r) {
  const DD z = dd_mul(r, r);
  return dd_add(r, dd_mul(r, dd_mul(z, dd_horner(z, kSinCoeffs, kSinTail))));
}

DD cos_kernel(DD r) {
  const DD z = dd_mul(r, r);
  return dd_add(dd_mul(z, dd_horner(z, kCosCoeffs, kCosTail)), 1.0);
}

DD sin_dd(double x) {
  const Reduced red = reduce_any(x);
  switch (red.q) {
    case 0:
      return sin_kernel(red.r);
    case 1:
      return cos_kernel(red.r);
    case 2:
      return dd_neg(sin_kernel(red.r));
    default:
      return dd_neg(cos_kernel(red.r));
  }
}

DD cos_dd(double x) {
  const Reduced red = reduce_any(x);
  switch (red.q) {
    case 0:
      return cos_kernel(red.r);
    case 1:
      return dd_neg(sin_kernel(red.r));
    case 2:
      return dd_neg(cos_kernel(red.r));
    default:
      return sin_kernel(red.r);
  }
}

bool is_finite(double x) { return x - x == 0.0; }

}  // namespace

double sin(double x) {
  if (!is_finite(x)) return x - x;
  if (x > -kTiny && x < kTiny) return x;
  return sin_dd(x).hi;
}

double cos(double x) {
  if (!is_finite(x)) return x - x;
  if (x > -kTiny && x < kTiny) return 1.0;
  return cos_dd(x).hi;
}

double tan(double x) {
  if (!is_finite(x)) return x - x;
  if (x > -kTiny && x < kTiny) return x;
  const Reduced red = reduce_any(x);
  const DD s = sin_kernel(red.r);
  const DD c = cos_kernel(red.r);
  return ((red.q & 1) == 0 ? dd_div(s, c) : dd_neg(dd_div(c, s))).hi;
}

}  // namespace exact_math
