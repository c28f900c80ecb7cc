// The steps of the GLU-style helpers' loops that include their last count.
#ifndef VEXA_EXAMPLES_LOOP_STEPS_H
#define VEXA_EXAMPLES_LOOP_STEPS_H

#include <cstdint>
#include <ranges>

namespace glu_helpers {

// The steps 0, 1, ..., last of a loop that includes its last count; none when last is
// negative. Counted in 64 bits: an int counter would overflow after last = INT_MAX.
inline auto steps_through(int last) {
  const std::int64_t count = std::int64_t{last} + 1;
  return std::views::iota(std::int64_t{0}, count > 0 ? count : 0);
}

}  // namespace glu_helpers

#endif
