// The stress generator as a libFuzzer target: the fuzzer's input bytes make the choices,
// and the sequence ends when they run out. Only valid calls: a disagreement with the
// model or a sanitizer report is the crash the fuzzer looks for.
#include <cstddef>
#include <cstdint>

#include "generator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Random rnd(data, size);
  stress::Options options;
  options.calls = 5000;
  options.fuzzing = true;
  Trace trace;
  stress::run_sequence(rnd, options, trace);
  return 0;
}
