// One stress sequence: a frame of random size and mode, glInit, a random sequence of
// valid calls across the whole interface, checked against the model, then everything
// closed. A sequence may end in one deliberate misuse instead, announcing the exact
// assertion or fatal message it must end with.
#ifndef VEXA_STRESS_GENERATOR_H
#define VEXA_STRESS_GENERATOR_H

#include <zbuffer.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model.h"
#include "random.h"
#include "trace.h"

namespace stress {

struct Options {
  long calls = 2000;       // calls before the sequence closes everything
  int misuse = -1;         // which deliberate misuse ends the sequence; -1 none
  bool fuzzing = false;    // quieter: no debug print
  FILE* report = nullptr;  // where the expected end of a misuse is announced
};

// The misuses a sequence can end with.
int misuse_kinds();

// Runs one sequence; returns the number of calls made. A disagreement with the model
// aborts with a message on standard error.
long run_sequence(Random& rnd, const Options& options, Trace& trace);

// Buffers handed to the renderer are allocated at exactly their size, so that the
// sanitizers see any access past them. They live until the sequence ends: display
// lists keep pointers to them.
template <typename T>
struct Buffer {
  std::unique_ptr<T[]> data;
  size_t size = 0;
  std::string name;
};

struct Image {
  Buffer<unsigned char> pixels;  // w x h RGB pixels
  int w = 0, h = 0;
};

// Everything is public: the misuse table drives the generator directly.
class Generator {
 public:
  Generator(Random& rnd, const Options& options, Trace& trace)
      : rnd_(rnd), options_(options), trace_(trace) {}
  long run();

  // generator.cpp: the sequence, the frame and the checks
  void step();
  void step_inside_primitive();
  void open_frame();
  void close_frame();
  void init_context();
  void close_context();
  void resize_frame();
  void copy_frame();
  void clear_frame();
  void restart();
  void check_context();
  [[noreturn]] void disagree(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // gen_geometry.cpp: primitives, attributes and vertex arrays
  void primitive();
  void vertex();
  void attribute();
  void array_pointer();
  void client_state();
  void array_element();
  void begin_or_end();
  bool valid_array_index(int64_t* i);
  void check_array_element(int64_t i);

  // gen_state.cpp: matrices, capabilities, lighting, viewport, clearing, debug print
  void matrix();
  void sane_view();
  void capability();
  void polygon_state();
  void light();
  void material();
  void viewport();
  void clear();
  void debug_print();

  // gen_objects.cpp: display lists, textures, selection
  void list_define();
  void list_end();
  void list_call();
  void list_query();
  void texture_names();
  void texture_bind();
  void texture_image();
  void texture_delete();
  void texture_settings();
  void select_buffer();
  void use_select_buffer(int size);
  void render_mode();
  void render_mode_to(bool select);
  void probe_pass();
  void name_command();
  void probe();
  void check_pass(const SelectPass& pass, int result);

  // misuse.cpp
  void misuse(int kind);

  // helpers
  // Submits a command to the model; false when it would fail a check now.
  bool ok(const Command& cmd) { return model_.submit(cmd); }
  template <typename F, typename... Args>
  void call(const char* name, F f, Args... args) {
    trace_.call(name, args...);
    f(args...);
    calls_++;
  }
  // A name for a buffer in the trace: the prefix and a number.
  std::string buffer_name(const char* prefix) {
    std::string name = prefix;
    name += std::to_string(buffer_count_++);
    return name;
  }
  float coord() { return rnd_.value(-1.5f, 1.5f, 8); }
  float colour() { return rnd_.value(0.0f, 1.0f, 10); }
  float any() { return rnd_.value(-4.0f, 4.0f, 20); }
  // A scratch array of exactly n random floats, mostly in [lo, hi).
  Buffer<float>& floats(size_t n, float lo = -4.0f, float hi = 4.0f, uint32_t special_percent = 20);

  Random& rnd_;
  const Options& options_;
  Trace& trace_;
  Model model_;
  long calls_ = 0;

  ZBuffer* zb_ = nullptr;
  int mode_ = ZB_PIXEL_565;
  Buffer<unsigned char> frame_buffer_;  // a caller's pixel buffer, when the frame has one
  bool context_ = false;
  bool debug_ = false;

  std::vector<Buffer<float>> scratch_;
  std::vector<Buffer<float>> arrays_;
  std::vector<Image> images_;
  std::vector<Buffer<unsigned>> select_buffers_;
  int select_buffer_ = -1;  // the one the renderer holds
  int buffer_count_ = 0;    // for names in the trace
};

}  // namespace stress

#endif
