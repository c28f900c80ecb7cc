// The stress generator's source of choices: a seeded generator for numbered runs, or the
// bytes of a fuzzer's input (which end the sequence when they run out).
#ifndef VEXA_STRESS_RANDOM_H
#define VEXA_STRESS_RANDOM_H

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  Random(const uint8_t* data, size_t size) : data_(data), size_(size), from_bytes_(true) {}

  // True once a fuzzer's input is used up; a seeded generator never runs out.
  bool exhausted() const { return from_bytes_ && pos_ >= size_; }

  uint32_t next() {
    if (from_bytes_) {
      uint32_t v = 0;
      for (int i = 0; i < 4; i++) v = (v << 8) | (pos_ < size_ ? data_[pos_++] : 0u);
      return v;
    }
    // splitmix64: every seed gives a well-mixed, independent stream.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
  }

  uint32_t below(uint32_t n) { return n == 0 ? 0 : next() % n; }
  int between(int lo, int hi) {  // inclusive
    return lo + static_cast<int>(below(static_cast<uint32_t>(hi - lo) + 1));
  }
  bool one_in(uint32_t n) { return below(n) == 0; }
  bool percent(uint32_t p) { return below(100) < p; }

  template <typename T, size_t N>
  const T& pick(const T (&options)[N]) {
    return options[below(N)];
  }

  // Uniform in [lo, hi), in steps of 1/2^20 of the range (exact, repeatable).
  float uniform(float lo, float hi) {
    return lo + (hi - lo) * (static_cast<float>(below(1u << 20)) / 1048576.0f);
  }

  // The values that break arithmetic: signed zeros, tiny and huge magnitudes, the
  // largest float, infinities and not-a-number.
  float special() {
    static const float kSpecial[] = {
        0.0f,
        -0.0f,
        1e-40f,
        -1e-40f,
        FLT_MIN,
        1e-30f,
        -1e-20f,
        1e10f,
        1e30f,
        -1e30f,
        FLT_MAX,
        -FLT_MAX,
        1.0f,
        -1.0f,
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
    };
    return pick(kSpecial);
  }

  // Mostly ordinary in [lo, hi), often special.
  float value(float lo, float hi, uint32_t special_percent = 15) {
    return percent(special_percent) ? special() : uniform(lo, hi);
  }

 private:
  uint64_t state_ = 0;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t pos_ = 0;
  bool from_bytes_ = false;
};

#endif
