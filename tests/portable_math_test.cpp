// sin, cos, tan and pow of portable_math.h: the own, correctly rounded implementation
// (exact_math) against the C library and against values worked out independently.
//
// glibc, which Linux and the console use, is not correctly rounded in the last bit:
// about one double result in a thousand is the other neighbour of the exact value (a
// few are listed in HardCases). So the own results must equal glibc's after narrowing
// to float, which is what Vexa keeps of every double result, and be at most one ulp
// from glibc's before it.
//
// Every input comes from a seeded generator of our own, the same sequence on every
// target. The first kHashedInputs results of each function and family are hashed; the
// hashes below were made on Linux (VEXA_PRINT_MATH_HASHES=1 prints them): the own
// results must hash the same on every target (same bits everywhere), and the own
// results narrowed to float must hash as glibc's narrowed results do, which proves on
// Windows, where glibc is not at hand, that Windows keeps Linux's values.
#include "portable_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "exact_math.h"

namespace {

#ifdef __GLIBC__
constexpr bool kGlibc = true;
#else
constexpr bool kGlibc = false;
#endif

// Under qemu the console's soft float makes every double operation a call: there the
// tests take the first kShortHashedInputs inputs only. The comparison with glibc takes
// many more inputs where they are cheap: natively, in an optimised build without
// sanitizers.
#if defined(__x86_64__) || defined(__i386__)
constexpr bool kNativeSpeed = true;
#else
constexpr bool kNativeSpeed = false;
#endif
constexpr int kHashedInputs = 20000;
constexpr int kShortHashedInputs = 2000;
constexpr int kCheckedInputs = kNativeSpeed ? kHashedInputs : kShortHashedInputs;
#if defined(__x86_64__) && defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
constexpr int kComparedInputs = 250000;
#else
constexpr int kComparedInputs = kCheckedInputs;
#endif

// splitmix64: integer arithmetic only, so the inputs are the same on every target.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }  // [0, 1)
  double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  double sign() { return (next() & 1) != 0 ? -1.0 : 1.0; }
  // A double with the given binary exponent range, all mantissas equally likely.
  double with_exponent(int lowest, int highest) {
    const int e = lowest + below(highest - lowest + 1);
    const std::uint64_t mantissa = next() & ((std::uint64_t{1} << 52) - 1);
    return sign() * std::bit_cast<double>(mantissa | (static_cast<std::uint64_t>(e + 1023) << 52));
  }

 private:
  std::uint64_t state_;
};

constexpr double kPi = 3.141592653589793;

// v rounded to float and widened back. Out of line: g++ 12's SLP vectorizer (-O2 and
// up, x86-64) drops the rounding when it pairs two such round trips stored side by
// side, as Args below would have them.
[[gnu::noinline]] double as_float(double v) { return static_cast<float>(v); }

// The argument families: what the renderer and the demos hand over, and what stresses
// the argument reduction.
struct Args {
  double x;
  double y;  // pow's exponent
};
using Family = Args (*)(Rng&);

// Degrees turned into radians as light.cpp and glRotate do, far beyond one turn.
Args degrees(Rng& rng) {
  const double d = rng.between(-7200.0, 7200.0);
  switch (rng.below(3)) {
    case 0:
      return {static_cast<double>(static_cast<int>(d)) * kPi / 180.0, 0};
    case 1:
      return {as_float(d) * kPi / 180.0, 0};
    default:
      return {d * kPi / 180.0, 0};
  }
}
// Any magnitude from 2^-30 to 2^30.
Args wide(Rng& rng) { return {rng.with_exponent(-30, 30), 0}; }
// Multiples of pi/2 (as doubles and as the demos' float angles) and their neighbours,
// where sin or cos nearly cancels and a short pi shows.
Args quarter_turns(Rng& rng) {
  const int n = rng.below(1 << 21) - (1 << 20);
  double x = n * (kPi / 2);
  if (rng.below(2) == 0) x = as_float(x);
  const std::int64_t step = rng.below(9) - 4;
  if (x == 0.0) return {0.0, 0};
  return {std::bit_cast<double>(std::bit_cast<std::int64_t>(x) + step), 0};
}
// Beyond any cheap reduction, up to the largest double.
Args huge(Rng& rng) { return {rng.with_exponent(30, 1023), 0}; }
// Where sin x is x and cos x is 1, down to the subnormals.
Args tiny(Rng& rng) {
  if (rng.below(8) == 0) return {rng.sign() * std::bit_cast<double>(rng.next() >> 12), 0};
  return {rng.with_exponent(-1022, -20), 0};
}
// The specular table: pow(i/1024, shininess), shininess 0..128, whole or not.
Args specular(Rng& rng) {
  const double shininess = rng.below(2) == 0 ? rng.below(129) : as_float(rng.between(0, 128));
  return {rng.below(1025) / 1024.0, shininess};
}
// The spot term: pow(dot, exponent) for float dots in [0, 1] and float exponents.
Args spot(Rng& rng) { return {as_float(rng.unit()), as_float(rng.between(0, 128))}; }
// pow anywhere else: bases up to 8, exponents up to +-200, negative bases with whole
// exponents.
Args general_pow(Rng& rng) {
  const double y = rng.between(-200, 200);
  if (rng.below(8) == 0) return {-rng.between(0, 8), static_cast<double>(static_cast<int>(y))};
  return {rng.between(0, 8), y};
}

// A function both ways: the own implementation and the C library's.
struct Function {
  const char* name;
  const char* variable;  // its name below, for VEXA_PRINT_MATH_HASHES
  double (*own)(double, double);
  double (*libc)(double, double);
};
const Function kSin = {"sin", "kSin", [](double x, double) { return exact_math::sin(x); },
                       [](double x, double) { return std::sin(x); }};
const Function kCos = {"cos", "kCos", [](double x, double) { return exact_math::cos(x); },
                       [](double x, double) { return std::cos(x); }};
const Function kTan = {"tan", "kTan", [](double x, double) { return exact_math::tan(x); },
                       [](double x, double) { return std::tan(x); }};
const Function kPow = {"pow", "kPow", [](double x, double y) { return exact_math::pow(x, y); },
                       [](double x, double y) { return std::pow(x, y); }};

struct Comparison {
  const Function* function;
  const char* family_name;
  Family family;
  std::uint64_t seed;
  std::uint64_t own_hash;        // own results, bit for bit
  std::uint64_t kept_hash;       // glibc's results narrowed to float
  std::uint64_t short_own_hash;  // own results of the first kShortHashedInputs
};

// Made on Linux with VEXA_PRINT_MATH_HASHES=1.
const Comparison kRuns[] = {
    {&kSin, "degrees", degrees, 1, 0xda703826a3787399u, 0x11a48cd27f78332du, 0x815706a6b93379d5u},
    {&kCos, "degrees", degrees, 2, 0x7aa6903381b3b5d1u, 0xc29aac229a7f827au, 0xff752ef1ee2019aau},
    {&kTan, "degrees", degrees, 3, 0xa1837f61c2027eebu, 0x93d4e41178efa1f9u, 0xad7dcc29b1784167u},
    {&kSin, "wide", wide, 4, 0xaf11c24d75ad257bu, 0xd4f0d14cf72adfd0u, 0xf46dc64f42b6fa41u},
    {&kCos, "wide", wide, 5, 0xc5c02fba03965ee4u, 0xcff72aed0c344b76u, 0x5938a37a4cab73bfu},
    {&kTan, "wide", wide, 6, 0x8aecae152e7bd73cu, 0xf23933e36043e4fdu, 0x37ef9ef774367483u},
    {&kSin, "quarter_turns", quarter_turns, 7, 0x2ab03e43f687995du, 0x58200cc0de66857du,
     0x0a96d608033fa916u},
    {&kCos, "quarter_turns", quarter_turns, 8, 0xc39b1f680cc3c663u, 0x1cb230edd6511eb9u,
     0x1fd71dbbf57cc7a1u},
    {&kTan, "quarter_turns", quarter_turns, 9, 0x6a2d8bb6ddb880ceu, 0x929cdaed5d006e4du,
     0xfea5c8a92af151bau},
    {&kSin, "huge", huge, 10, 0xaa1ae376b443ba3fu, 0x9611ecc4d601d1e8u, 0x13d0a4273cf8aa67u},
    {&kCos, "huge", huge, 11, 0x92ec2db03ec67cbeu, 0x165603c037d17082u, 0xe28ee084436840d4u},
    {&kTan, "huge", huge, 12, 0x8a2b3f72321053c6u, 0x26c62fb5429924d9u, 0xb9bf96e9837cd8a4u},
    {&kSin, "tiny", tiny, 13, 0x844295e8f92f7d63u, 0xf523611be36af02fu, 0x086663d9f61928e3u},
    {&kCos, "tiny", tiny, 14, 0x51f05b250ae4800au, 0x72363db883229d25u, 0x81409e3e46bac52eu},
    {&kTan, "tiny", tiny, 15, 0x82f693560a730432u, 0x5dfd857466efc237u, 0xeaa9403d75979b98u},
    {&kPow, "specular", specular, 22, 0x22ab5ce5c06de1e8u, 0x99ae35d9e8f6af4du,
     0xb7e4ec501723001cu},
    {&kPow, "spot", spot, 23, 0xdb4b657c32bc0062u, 0xf41990fdd31cfd29u, 0xac1f6190871535ecu},
    {&kPow, "general_pow", general_pow, 24, 0xc3ddd06e2adec096u, 0x97a872caf8d07a58u,
     0x272dea3e8c98c4adu},
};

// FNV-1a over 64-bit words.
class Hash {
 public:
  void add(std::uint64_t word) {
    for (int i = 0; i < 8; i++) {
      value_ = (value_ ^ ((word >> (8 * i)) & 0xff)) * 0x100000001b3u;
    }
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xcbf29ce484222325u;
};

std::uint64_t float_bits(double v) { return std::bit_cast<std::uint32_t>(static_cast<float>(v)); }

// How many doubles lie between a and b (same sign assumed, as results one ulp apart
// have); NaNs must match exactly.
std::uint64_t ulps_apart(double a, double b) {
  const std::int64_t ia = std::bit_cast<std::int64_t>(a);
  const std::int64_t ib = std::bit_cast<std::int64_t>(b);
  return ia > ib ? static_cast<std::uint64_t>(ia - ib) : static_cast<std::uint64_t>(ib - ia);
}

bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
         (std::isnan(a) && std::isnan(b));
}

TEST(PortableMath, OwnResultsAreTheSameBitsOnEveryTarget) {
  const bool print = std::getenv("VEXA_PRINT_MATH_HASHES") != nullptr;
  for (const Comparison& run : kRuns) {
    Rng rng(run.seed);
    Hash own;
    Hash kept;
    std::uint64_t short_own = 0;
    for (int i = 0; i < (print ? kHashedInputs : kCheckedInputs); i++) {
      const Args a = run.family(rng);
      const double v = run.function->own(a.x, a.y);
      own.add(std::bit_cast<std::uint64_t>(v));
      kept.add(float_bits(v));
      if (i == kShortHashedInputs - 1) short_own = own.value();
    }
    if (print) {
      Rng again(run.seed);
      Hash glibc_kept;
      for (int i = 0; i < kHashedInputs; i++) {
        const Args a = run.family(again);
        glibc_kept.add(float_bits(run.function->libc(a.x, a.y)));
      }
      std::printf("    {&%s, \"%s\", %s, %llu, 0x%016llxu, 0x%016llxu, 0x%016llxu},\n",
                  run.function->variable, run.family_name, run.family_name,
                  static_cast<unsigned long long>(run.seed),
                  static_cast<unsigned long long>(own.value()),
                  static_cast<unsigned long long>(glibc_kept.value()),
                  static_cast<unsigned long long>(short_own));
      continue;
    }
    EXPECT_EQ(short_own, run.short_own_hash) << run.function->name << " " << run.family_name;
    if (!kNativeSpeed) continue;
    EXPECT_EQ(own.value(), run.own_hash) << run.function->name << " " << run.family_name;
    EXPECT_EQ(kept.value(), run.kept_hash) << run.function->name << " " << run.family_name;
  }
}

// glibc's results narrowed to float are the own ones; before narrowing they are at
// most one ulp apart (glibc's last bit is not always the nearest one).
TEST(PortableMath, NarrowedResultsEqualGlibcsAndDoublesAreWithinOneUlp) {
  if (!kGlibc) GTEST_SKIP() << "glibc's results are checked through the hashes here";
  for (const Comparison& run : kRuns) {
    Rng rng(run.seed);
    Hash glibc_kept;
    int last_bit_differences = 0;
    for (int i = 0; i < kComparedInputs; i++) {
      const Args a = run.family(rng);
      const double own = run.function->own(a.x, a.y);
      const double libc = run.function->libc(a.x, a.y);
      if (i < kHashedInputs) glibc_kept.add(float_bits(libc));
      if (same_bits(own, libc)) continue;
      last_bit_differences++;
      ASSERT_FALSE(std::isnan(own) || std::isnan(libc));
      ASSERT_LE(ulps_apart(own, libc), 1u)
          << run.function->name << std::hexfloat << "(" << a.x << ", " << a.y << ") own " << own
          << " C library " << libc;
      ASSERT_EQ(float_bits(own), float_bits(libc))
          << run.function->name << std::hexfloat << "(" << a.x << ", " << a.y << ") own " << own
          << " C library " << libc;
    }
    if (kComparedInputs >= kHashedInputs) {
      EXPECT_EQ(glibc_kept.value(), run.kept_hash) << run.function->name << " " << run.family_name;
    }
    std::printf("%s %s: %d inputs, %d last-bit differences from the C library\n",
                run.function->name, run.family_name, kComparedInputs, last_bit_differences);
  }
}

// Exact values worked out independently (exact rational arithmetic and 2400 bits of pi):
// cancellation next to multiples of pi/2, the double closest to one (2^849 in size), huge
// arguments, and inputs where glibc's last bit is the other neighbour.
TEST(PortableMath, HardCases) {
  struct Case {
    const Function* function;
    double x;
    double y;  // pow's exponent
    double expected;
  };
  const Case cases[] = {
      {&kSin, 0x1.921fb54442d18p+1, 0, 0x1.1a62633145c07p-53},  // sin(pi) = 1.2246467991473532e-16
      {&kSin, 0x1.921fb54442d18p+2, 0, -0x1.1a62633145c07p-52},
      {&kCos, 0x1.921fb54442d18p+0, 0, 0x1.1a62633145c07p-54},  // cos(pi/2) = 6.123233995736766e-17
      {&kCos, 0x1.2d97c7f3321d2p+2, 0, -0x1.a79394c9e8a0ap-53},
      {&kTan, 0x1.921fb54442d18p+0, 0, 0x1.d02967c31cdb5p+53},
      {&kSin, 1e22, 0, -0x1.b453ab76bf397p-1},  // -0.8522008497671888
      {&kCos, 1e22, 0, 0x1.0be2cef01c8f4p-1},
      {&kSin, 0x1.fffffffffffffp+1023, 0, 0x1.452fc98b34e97p-8},
      {&kCos, 0x1.6ac5b262ca1ffp+849, 0, -0x1.14ae72e6ba22fp-61},
      {&kSin, 0x1.6ac5b262ca1ffp+849, 0, 1.0},
      // glibc: -0x1.335e4a6e76a5p-3; the exact value is 0.49 ulp from halfway.
      {&kSin, -0x1.3488b904b9f6ep-3, 0, -0x1.335e4a6e76a4fp-3},
      // Exact halfway cases, rounded to even (glibc: 0x1.d9fe779881945p-287 for the first).
      {&kPow, 3.0 / 1024, 34.0, 0x1.d9fe779881944p-287},  // 3^34 has 54 bits
      {&kPow, 25.0 / 1024, 11.5, 0x1.52d02c7e14af6p-62},  // 5^23 / 2^115
      {&kPow, 49.0 / 1024, 9.5, 0x1.43f9e0d2d93ecp-42},   // 7^19 / 2^95
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.function->own(c.x, c.y), c.expected)
        << c.function->name << std::hexfloat << "(" << c.x << ", " << c.y << ")";
  }
}

// Where IEEE arithmetic itself rounds correctly, pow must give the same bits.
TEST(PortableMath, PowAgreesWithCorrectlyRoundedArithmetic) {
  Rng rng(99);
  for (int i = 0; i < kCheckedInputs; i++) {
    const double x = rng.with_exponent(-600, 600);  // subnormal and infinite squares too
    const double ax = std::fabs(x);
    ASSERT_EQ(exact_math::pow(x, 2.0), x * x) << std::hexfloat << x;
    ASSERT_EQ(exact_math::pow(x, -1.0), 1.0 / x) << std::hexfloat << x;
    ASSERT_EQ(exact_math::pow(ax, 0.5), std::sqrt(ax)) << std::hexfloat << x;
    ASSERT_EQ(exact_math::pow(ax, 1.0), ax) << std::hexfloat << x;
    const int n = rng.below(60) - 30;
    ASSERT_EQ(exact_math::pow(2.0, n), std::ldexp(1.0, n));
  }
  // Subnormal results, down to the smallest and below it.
  EXPECT_EQ(exact_math::pow(0x1p-537, 2.0), 0x1p-1074);
  EXPECT_EQ(exact_math::pow(0x1.8p-538, 2.0), 0x1p-1074);  // 0.5625 of it rounds up
  EXPECT_EQ(exact_math::pow(0x1.6p-538, 2.0), 0.0);        // 0.484 of it rounds down
  EXPECT_EQ(exact_math::pow(0x1p-1074, 1.0), 0x1p-1074);
  EXPECT_EQ(exact_math::pow(0x1p-1074, 1.5), 0.0);
}

// C's special values.
TEST(PortableMath, SpecialValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double x, y, expected;
  };
  const Case cases[] = {
      {nan, 0.0, 1.0},      {1.0, nan, 1.0},     {-1.0, inf, 1.0},      {-1.0, -inf, 1.0},
      {0.0, 3.0, 0.0},      {-0.0, 3.0, -0.0},   {-0.0, 2.0, 0.0},      {-0.0, 0.5, 0.0},
      {0.0, -3.0, inf},     {-0.0, -3.0, -inf},  {-0.0, -2.0, inf},     {-0.0, -inf, inf},
      {0.5, inf, 0.0},      {0.5, -inf, inf},    {2.0, inf, inf},       {2.0, -inf, 0.0},
      {inf, 2.0, inf},      {inf, -2.0, 0.0},    {-inf, 3.0, -inf},     {-inf, 2.0, inf},
      {-inf, -3.0, -0.0},   {-2.0, 3.0, -8.0},   {-2.0, -2.0, 0.25},    {10.0, 400.0, inf},
      {-10.0, 401.0, -inf}, {10.0, -400.0, 0.0}, {-10.0, -401.0, -0.0}, {0.5, 2000.0, 0.0},
  };
  for (const Case& c : cases) {
    const double r = exact_math::pow(c.x, c.y);
    EXPECT_TRUE(same_bits(r, c.expected)) << "pow(" << c.x << ", " << c.y << ") = " << r;
    EXPECT_TRUE(same_bits(r, std::pow(c.x, c.y))) << "pow(" << c.x << ", " << c.y << ")";
  }
  EXPECT_TRUE(std::isnan(exact_math::pow(-1.5, 0.5)));
  EXPECT_TRUE(std::isnan(exact_math::pow(nan, 2.0)));
  EXPECT_TRUE(std::isnan(exact_math::pow(2.0, nan)));
  for (double x : {inf, -inf, nan}) {
    EXPECT_TRUE(std::isnan(exact_math::sin(x))) << x;
    EXPECT_TRUE(std::isnan(exact_math::cos(x))) << x;
    EXPECT_TRUE(std::isnan(exact_math::tan(x))) << x;
  }
  EXPECT_TRUE(same_bits(exact_math::sin(-0.0), -0.0));
  EXPECT_TRUE(same_bits(exact_math::tan(-0.0), -0.0));
  EXPECT_EQ(exact_math::cos(-0.0), 1.0);
}

// With glibc the header is the C library itself. It has only double functions: a
// float argument gets the double result, the same on every target (a float sine is not).
TEST(PortableMath, HeaderChoosesTheCLibraryOnlyWithGlibc) {
  static_assert(std::is_same_v<decltype(portable_math::cos(1.0f)), double>);
  static_assert(std::is_same_v<decltype(portable_math::sin(1.0f)), double>);
  static_assert(std::is_same_v<decltype(portable_math::cos(1.0)), double>);
  static_assert(portable_math::kOwnMath == !kGlibc);
  Rng rng(5);
  for (int i = 0; i < 1000; i++) {
    const double x = rng.with_exponent(-10, 10);
    const float f = static_cast<float>(x);
    const double b = rng.unit();
    const double e = rng.between(0, 128);
    if (kGlibc) {
      ASSERT_TRUE(same_bits(portable_math::sin(x), std::sin(x)));
      ASSERT_TRUE(same_bits(portable_math::cos(x), std::cos(x)));
      ASSERT_TRUE(same_bits(portable_math::tan(x), std::tan(x)));
      ASSERT_TRUE(same_bits(portable_math::sin(f), std::sin(static_cast<double>(f))));
      ASSERT_TRUE(same_bits(portable_math::cos(f), std::cos(static_cast<double>(f))));
      ASSERT_TRUE(same_bits(portable_math::pow(b, e), std::pow(b, e)));
    } else {
      ASSERT_TRUE(same_bits(portable_math::sin(x), exact_math::sin(x)));
      ASSERT_TRUE(same_bits(portable_math::cos(x), exact_math::cos(x)));
      ASSERT_TRUE(same_bits(portable_math::tan(x), exact_math::tan(x)));
      ASSERT_TRUE(same_bits(portable_math::sin(f), exact_math::sin(static_cast<double>(f))));
      ASSERT_TRUE(same_bits(portable_math::cos(f), exact_math::cos(static_cast<double>(f))));
      ASSERT_TRUE(same_bits(portable_math::pow(b, e), exact_math::pow(b, e)));
    }
  }
}

}  // namespace
