// The sequence itself: choosing each step, opening, resizing, copying and closing the
// frame, and comparing the context with the model after every step.
#include "generator.h"

#include <GL/gl.h>

#include <bit>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "zgl.h"

namespace stress {

namespace {

using Action = void (Generator::*)();

// weight is this action's share of the table's total; choose() sums all the weights on each call.
struct Weighted {
  int weight;
  Action action;
};

// Outside a primitive. Actions that do not fit the current state (ending a list that is
// not compiled, a probe outside selection) return without a call.
constexpr Weighted kSteps[] = {
    {24, &Generator::primitive},
    {8, &Generator::attribute},
    {10, &Generator::matrix},
    {3, &Generator::sane_view},
    {6, &Generator::capability},
    {4, &Generator::polygon_state},
    {4, &Generator::light},
    {4, &Generator::material},
    {3, &Generator::viewport},
    {3, &Generator::clear},
    {3, &Generator::list_define},
    {4, &Generator::list_end},
    {5, &Generator::list_call},
    {2, &Generator::list_query},
    {2, &Generator::texture_names},
    {3, &Generator::texture_bind},
    {2, &Generator::texture_image},
    {2, &Generator::texture_delete},
    {1, &Generator::texture_settings},
    {2, &Generator::select_buffer},
    {3, &Generator::render_mode},
    {4, &Generator::name_command},
    {5, &Generator::probe},
    {2, &Generator::probe_pass},
    {3, &Generator::array_pointer},
    {3, &Generator::client_state},
    {3, &Generator::array_element},
    {1, &Generator::debug_print},
    {2, &Generator::copy_frame},
    {1, &Generator::clear_frame},
    {1, &Generator::resize_frame},
};

// Inside a primitive: mostly vertices, and any call that is valid there.
constexpr Weighted kInside[] = {
    {60, &Generator::vertex},       {14, &Generator::attribute},  {6, &Generator::array_element},
    {6, &Generator::begin_or_end},  {2, &Generator::matrix},      {2, &Generator::capability},
    {1, &Generator::polygon_state}, {1, &Generator::light},       {1, &Generator::material},
    {1, &Generator::viewport},      {1, &Generator::clear},       {1, &Generator::list_define},
    {2, &Generator::list_end},      {2, &Generator::list_call},   {1, &Generator::texture_bind},
    {1, &Generator::name_command},  {1, &Generator::render_mode}, {1, &Generator::client_state},
    {1, &Generator::copy_frame},
};

template <size_t N>
Action choose(Random& rnd, const Weighted (&table)[N]) {
  // Example: kInside sums to 105, so r from 0 to 59 gives vertex, 60 to 73 gives attribute, and so
  // on down the table.
  int total = 0;
  for (const Weighted& w : table) total += w.weight;
  int r = static_cast<int>(rnd.below(static_cast<uint32_t>(total)));
  for (const Weighted& w : table) {
    if (r < w.weight) return w.action;
    r -= w.weight;
  }
  // r is always below the total, so the loop returns before reaching this line.
  return table[0].action;
}

// Two bytes per pixel rounded up to a multiple of four: w = 3 gives 8, w = 5 gives 12, w = 0 gives
// 0.
int linesize_of(int w) { return (2 * w + 3) & ~3; }

// What the frame copy writes for one 5-6-5 pixel in modes 3 and 4: 0x00RRGGBB.
uint32_t xrgb(PIXEL p) {
  // The five red bits move to bits 19 to 23, six green bits to 10 to 15, five blue bits to 3 to 7,
  // low bits zero; 0xFFFF gives 0xF8FCF8.
  return (static_cast<uint32_t>(p >> 11) << 19) | (static_cast<uint32_t>((p >> 5) & 63) << 10) |
         (static_cast<uint32_t>(p & 31) << 3);
}

}  // namespace

// Never returns: it prints the message and aborts, which callers rely on when they go on to read
// what they just checked.
void Generator::disagree(const char* format, ...) {
  std::fputs("stress: disagreement with the model: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::abort();
}

// Returns a fresh array of n values, declared in the trace under a new name so a reproduction can
// rebuild it.
Buffer<float>& Generator::floats(size_t n, float lo, float hi, uint32_t special_percent) {
  Buffer<float> b;
  b.data.reset(new float[n]);
  b.size = n;
  for (size_t i = 0; i < n; i++) b.data[i] = rnd_.value(lo, hi, special_percent);
  b.name = buffer_name("v");
  trace_.declare("float", b.name, b.data.get(), n);
  // Only the latest few are kept: the renderer reads a scratch array during the call.
  if (scratch_.size() >= 4) scratch_.erase(scratch_.begin());
  scratch_.push_back(std::move(b));
  return scratch_.back();
}

// ------------------------------------------------------------------ the frame

void Generator::open_frame() {
  int w, h;
  // kind 0 and 1 (10%) give no pixels, 2 gives 320x240, 3 and 4 tiny frames, the rest up to 48x40.
  const uint32_t kind = rnd_.below(20);
  if (kind < 2) {  // no pixels: one side 0
    w = rnd_.one_in(2) ? 0 : rnd_.between(0, 20);
    // If w came out 0 the height is random; otherwise the height is 0, so at least one side is
    // always 0.
    h = w == 0 ? rnd_.between(0, 20) : 0;
  } else if (kind < 3) {
    w = 320, h = 240;
  } else if (kind < 5) {
    w = rnd_.between(1, 3), h = rnd_.between(1, 3);
  } else {
    w = rnd_.between(1, 48), h = rnd_.between(1, 40);
  }
  static const int kModes[] = {ZB_PIXEL_565, ZB_PIXEL_XRGB32, ZB_PIXEL_RGB24};
  mode_ = rnd_.pick(kModes);

  // About a third of frames get a buffer supplied here, sized from the padded line size; e.g. w =
  // 5, h = 2 gives 24 bytes.
  frame_buffer_ = {};
  const char* fb = "NULL";
  if (rnd_.percent(35)) {
    frame_buffer_.size = static_cast<size_t>(h) * static_cast<size_t>(linesize_of(w));
    frame_buffer_.data.reset(new unsigned char[frame_buffer_.size]);
    frame_buffer_.name = buffer_name("fb");
    trace_.note("unsigned char %s[%zu];", frame_buffer_.name.c_str(), frame_buffer_.size);
    fb = frame_buffer_.name.c_str();
  }
  // The trace line is written before the call, so a crash still leaves it in the trace.
  trace_.note("ZBuffer* zb = ZB_open(%d, %d, %d, 0, NULL, NULL, %s);", w, h, mode_, fb);
  zb_ = ZB_open(w, h, mode_, 0, nullptr, nullptr, frame_buffer_.data.get());
  calls_++;
  // Because disagree() does not return, the field checks below only run when ZB_open returned a
  // frame.
  if (zb_ == nullptr) disagree("ZB_open(%d, %d, %d) failed", w, h, mode_);
  if (zb_->xsize != w || zb_->ysize != h || zb_->linesize != linesize_of(w) || zb_->mode != mode_)
    disagree("ZB_open(%d, %d) made a %dx%d frame, line size %d", w, h, zb_->xsize, zb_->ysize, zb_->linesize);
}

void Generator::close_frame() {
  trace_.note("ZB_close(zb);");
  ZB_close(zb_);
  calls_++;
  zb_ = nullptr;
  frame_buffer_ = {};
}

void Generator::init_context() {
  trace_.note("glInit(zb);");
  glInit(zb_);
  calls_++;
  // The model starts from the frame's real size, not from the requested w and h.
  model_.init(zb_->xsize, zb_->ysize);
  context_ = true;
  // The generator's own record of the selection buffer and debug printing is reset along with the
  // new context.
  select_buffer_ = -1;
  debug_ = false;
}

void Generator::close_context() {
  // Selection is left first so that glRenderMode's return value is checked against the model's
  // pass before the context goes.
  if (model_.state().selecting) {
    const SelectPass pass = model_.leave_select();
    trace_.call("glRenderMode", "GL_RENDER");
    const int result = glRenderMode(GL_RENDER);
    calls_++;
    check_pass(pass, result);
  }
  trace_.call("glClose");
  glClose();
  calls_++;
  context_ = false;
}

// Closes the context, sometimes the frame too, and starts again.
void Generator::restart() {
  close_context();
  // Half the restarts also replace the frame, with a new size, mode and buffer.
  if (rnd_.one_in(2)) {
    close_frame();
    open_frame();
  }
  init_context();
}

void Generator::resize_frame() {
  if (model_.state().in_begin) return;  // points of the primitive are mapped already
  int w, h;
  // kind 0 gives widths that round to 0, 1 a negative width or one of 32768 and up, 2 zero height,
  // the rest ordinary sizes.
  const uint32_t kind = rnd_.below(10);
  if (kind == 0) {
    w = rnd_.between(1, 3), h = rnd_.between(0, 20);  // rounds to width 0
  } else if (kind == 1) {
    w = rnd_.one_in(2) ? -rnd_.between(1, 9) : 32768 + rnd_.between(0, 9), h = rnd_.between(0, 9);
  } else if (kind == 2) {
    w = rnd_.between(4, 40), h = 0;
  } else {
    w = rnd_.between(4, 56), h = rnd_.between(1, 40);
  }
  Buffer<unsigned char> fresh;
  const char* fb = "NULL";
  // Width rounded down to a multiple of four: 6 gives 4 and -5 gives -8, so negative widths fail
  // the test below and get no buffer.
  const int w4 = w & ~3;
  if (w4 >= 0 && w4 <= 32767 && h >= 0 && rnd_.percent(30)) {
    // Two bytes per pixel of the rounded width, matching the line size of 2 * frame_w checked
    // below.
    fresh.size = static_cast<size_t>(h) * static_cast<size_t>(2 * w4);
    fresh.data.reset(new unsigned char[fresh.size]);
    fresh.name = buffer_name("fb");
    trace_.note("unsigned char %s[%zu];", fresh.name.c_str(), fresh.size);
    fb = fresh.name.c_str();
  }
  trace_.note("ZB_resize(zb, %s, %d, %d);", fb, w, h);
  ZB_resize(zb_, fresh.data.get(), w, h);
  calls_++;
  frame_buffer_ = std::move(fresh);  // the frame no longer holds the old one
  // The model computes the expected frame size, and the renderer's frame must match it.
  model_.resize(w, h);
  const State& st = model_.state();
  if (zb_->xsize != st.frame_w || zb_->ysize != st.frame_h || zb_->linesize != 2 * st.frame_w)
    disagree("ZB_resize(%d, %d) made a %dx%d frame with line size %d, not %dx%d", w, h, zb_->xsize,
             zb_->ysize, zb_->linesize, st.frame_w, st.frame_h);
}

// Copies the frame into a display buffer of exactly the size its mode writes, and
// compares every written pixel with the frame's.
void Generator::copy_frame() {
  const int w = zb_->xsize, h = zb_->ysize;
  // Zero to three spare pixels per display row, so rows have padding the copy must not touch.
  const int dest_pixels = w + rnd_.between(0, 3);
  const int linesize = 2 * dest_pixels;
  // Bytes between display rows; e.g. w = 5 with two spare pixels gives linesize 14 and a pitch of
  // 14, 28 or 21.
  const size_t pitch = mode_ == ZB_PIXEL_565      ? static_cast<size_t>(linesize)
                       : mode_ == ZB_PIXEL_XRGB32 ? static_cast<size_t>(linesize >> 1) * 4
                                                  : static_cast<size_t>(linesize >> 1) * 3;
  // In the 32-bit and 24-bit modes only whole groups of four pixels are copied, so w = 5 writes
  // one group, 16 or 12 bytes per row.
  const size_t groups = static_cast<size_t>(w >> 2);
  const size_t row_bytes = mode_ == ZB_PIXEL_565      ? 2 * static_cast<size_t>(w)
                           : mode_ == ZB_PIXEL_XRGB32 ? 16 * groups
                                                      : 12 * groups;
  // The last row ends at its written bytes, e.g. h = 2, pitch 28 and 16 row bytes give 44; with no
  // rows or no written bytes the size is 0.
  const size_t size = h > 0 && row_bytes > 0 ? (static_cast<size_t>(h) - 1) * pitch + row_bytes : 0;
  std::unique_ptr<unsigned char[]> display(new unsigned char[size]);
  // The 0xCD fill is what the check between rows looks for.
  std::memset(display.get(), 0xCD, size);
  trace_.note("ZB_copyFrameBuffer(zb, display /* %zu bytes */, %d);", size, linesize);
  ZB_copyFrameBuffer(zb_, display.get(), linesize);
  calls_++;

  for (int y = 0; y < h; y++) {
    // Frame rows are read with the frame's own line size, not the display's.
    const unsigned char* row =
        reinterpret_cast<const unsigned char*>(zb_->pbuf) + static_cast<size_t>(y) * zb_->linesize;
    const unsigned char* out = display.get() + static_cast<size_t>(y) * pitch;
    // Only the pixels the mode writes are compared: all w in mode 565, whole groups of four
    // otherwise.
    for (size_t x = 0; x < (mode_ == ZB_PIXEL_565 ? static_cast<size_t>(w) : 4 * groups); x++) {
      PIXEL p;
      std::memcpy(&p, row + 2 * x, 2);
      unsigned char want[4];
      size_t n;
      if (mode_ == ZB_PIXEL_565) {
        std::memcpy(want, &p, 2), n = 2;
      } else {
        const uint32_t v = xrgb(p);
        n = mode_ == ZB_PIXEL_XRGB32 ? 4 : 3;
        // The 32-bit value is copied in native byte order, as the copy is expected to store it.
        std::memcpy(want, &v, 4);
        // 24-bit pixels are the three colour bytes of the word, in the machine's order.
        if (n == 3 && std::endian::native == std::endian::big) std::memmove(want, want + 1, 3);
      }
      if (std::memcmp(out + n * x, want, n) != 0)
        disagree("frame copy in mode %d: pixel (%zu, %d) of a %dx%d frame differs", mode_, x, y, w, h);
    }
    // Bytes between the written part of a row and the next row must still hold 0xCD; after the
    // last row nothing is allocated, so it is skipped.
    if (y + 1 < h && row_bytes > 0)
      for (size_t i = row_bytes; i < pitch; i++)
        if (out[i] != 0xCD) disagree("frame copy in mode %d wrote between rows %d and %d", mode_, y, y + 1);
  }
}

void Generator::clear_frame() {
  // Flags are 0 or 1; depth and colour values span 0 to 65535.
  const int clear_z = rnd_.between(0, 1), clear_colour = rnd_.between(0, 1);
  const int z = rnd_.between(0, 65535), r = rnd_.between(0, 65535), g = rnd_.between(0, 65535),
            b = rnd_.between(0, 65535);
  trace_.note("ZB_clear(zb, %d, %d, %d, %d, %d, %d);", clear_z, z, clear_colour, r, g, b);
  ZB_clear(zb_, clear_z, z, clear_colour, r, g, b);
  calls_++;
}

// ------------------------------------------------------------------ checks

// What the renderer's checks read must equal what the model says.
void Generator::check_context() {
  const GLContext* c = gl_ctx;
  const State& st = model_.state();
  if ((c->in_begin != 0) != st.in_begin) disagree("in_begin is %d", c->in_begin);
  if (c->matrix_mode != st.matrix_mode) disagree("matrix mode is %d, not %d", c->matrix_mode, st.matrix_mode);
  for (int i = 0; i < 3; i++) {
    // The stack pointer addresses the top matrix, so a pointer equal to the base means one matrix.
    const long depth = c->matrix_stack_ptr[i] - c->matrix_stack[i] + 1;
    if (depth != st.depth[i]) disagree("stack %d holds %ld matrices, not %d", i, depth, st.depth[i]);
  }
  const GLViewport& v = c->viewport;
  if (v.xmin != st.viewport[0] || v.ymin != st.viewport[1] || v.xsize != st.viewport[2] ||
      v.ysize != st.viewport[3])
    disagree("viewport is %d %d %d %d", v.xmin, v.ymin, v.xsize, v.ysize);
  if ((c->render_mode == GL_SELECT) != st.selecting) disagree("render mode is %d", c->render_mode);
  if (c->name_stack_size != static_cast<int>(st.names.size()))
    disagree("name stack holds %d names, not %zu", c->name_stack_size, st.names.size());
  if ((c->compile_flag != 0) != model_.compiling() || (c->exec_flag != 0) != model_.executing())
    disagree("compile/execute flags are %d/%d", c->compile_flag, c->exec_flag);
  if (static_cast<unsigned>(c->client_states) != st.client_states)
    disagree("client states are %d, not %u", c->client_states, st.client_states);
  if (c->current_texture == nullptr || c->current_texture->handle != st.bound_texture)
    disagree("bound texture is not %d", st.bound_texture);
  // Every list call must have unwound by the time a step ends.
  if (c->list_call_depth != 0) disagree("list call depth %d after a call", c->list_call_depth);
  if (c->zb != zb_ || zb_->xsize != st.frame_w || zb_->ysize != st.frame_h)
    disagree("frame is %dx%d, not %dx%d", zb_->xsize, zb_->ysize, st.frame_w, st.frame_h);
}

// ------------------------------------------------------------------ the sequence

void Generator::step() {
  // Inside a primitive only kInside actions are drawn.
  const Action action = model_.state().in_begin ? choose(rnd_, kInside) : choose(rnd_, kSteps);
  (this->*action)();
  // A restart, about one step in 2000, only happens outside a primitive.
  if (!model_.state().in_begin && rnd_.one_in(2000)) restart();
}

void Generator::step_inside_primitive() { (this->*choose(rnd_, kInside))(); }

long Generator::run() {
  open_frame();
  init_context();
  // With a misuse requested, it happens at a random call count below options_.calls.
  const long misuse_at =
      options_.misuse >= 0 ? static_cast<long>(rnd_.below(static_cast<uint32_t>(options_.calls))) : -1;
  for (;;) {
    if (misuse_at >= 0 && calls_ >= misuse_at) {
      // misuse() is expected to end the program; returning from it exits with status 3.
      misuse(options_.misuse);
      std::fprintf(stderr, "stress: the misuse did not end the program\n");
      std::exit(3);
    }
    // Stops at the call budget or when the random source runs out.
    if (calls_ >= options_.calls || rnd_.exhausted()) break;
    step();
    // Every step, whatever it did, is followed by a full comparison with the model.
    check_context();
  }
  // The context is closed before its frame.
  close_context();
  close_frame();
  return calls_;
}

long run_sequence(Random& rnd, const Options& options, Trace& trace) {
  Generator g(rnd, options, trace);
  return g.run();
}

}  // namespace stress
