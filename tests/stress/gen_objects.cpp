// Display lists (compiled, compiled and executed, nested, calling lists not yet defined,
// calling themselves), texture objects, and selection with small buffers whose hit
// records are checked against the model.
#include <GL/gl.h>

#include <climits>
#include <cstdlib>
#include <iterator>

#include "generator.h"

namespace stress {

namespace {

constexpr unsigned kSentinel = 0xDEADBEEF;  // fills a selection buffer before each pass

// Low numbers, so that lists are replaced and called often.
unsigned list_number(Random& rnd) { return rnd.percent(80) ? rnd.below(16) : rnd.below(kLists); }

}  // namespace

void Generator::list_define() {
  if (model_.compiling()) return;
  const unsigned n = list_number(rnd_);
  const bool execute = rnd_.one_in(2);
  model_.new_list(n, execute);
  trace_.call("glNewList", n, execute ? "GL_COMPILE_AND_EXECUTE" : "GL_COMPILE");
  glNewList(n, execute ? GL_COMPILE_AND_EXECUTE : GL_COMPILE);
  calls_++;
}

void Generator::list_end() {
  if (!model_.compiling()) return;
  model_.end_list();
  call("glEndList", glEndList);
}

// A list that is defined, or the one being compiled (which replays what it holds so
// far), or, when nothing is executed, one that does not exist yet: the call is only
// recorded, and the model sees to it that the list is defined before it is replayed.
void Generator::list_call() {
  unsigned n = list_number(rnd_);
  if (model_.compiling() && rnd_.one_in(4)) n = model_.compiled_list();
  if (!model_.defined(n) && model_.executing()) return;
  if (!ok({Op::CallList, n})) return;
  call("glCallList", glCallList, n);
}

void Generator::list_query() {
  if (rnd_.one_in(2)) {
    static const int kRanges[] = {-1, 0, 1, 1, 1, 2, 3, 5, 1025};
    const int range = rnd_.pick(kRanges);
    const unsigned want = model_.gen_lists(range);
    trace_.call("glGenLists", range);
    const unsigned got = glGenLists(range);
    calls_++;
    trace_.note("/* = %u */", got);
    if (got != want) disagree("glGenLists(%d) returned %u, not %u", range, got, want);
  } else {
    const unsigned n = rnd_.percent(80) ? list_number(rnd_) : rnd_.next();
    trace_.call("glIsList", n);
    const int got = glIsList(n);
    calls_++;
    if ((got != 0) != model_.defined(n)) disagree("glIsList(%u) returned %d", n, got);
  }
}

// ------------------------------------------------------------------ textures

void Generator::texture_names() {
  const int n = rnd_.between(-1, 4);
  const int64_t max = model_.max_texture();
  if (max + n > INT_MAX) return;  // would end the program: no names left
  const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
  std::unique_ptr<unsigned[]> names(new unsigned[count]);
  for (size_t i = 0; i < count; i++) names[i] = kSentinel;
  trace_.call("glGenTextures", n, "names");
  glGenTextures(n, names.get());
  calls_++;
  for (size_t i = 0; i < count; i++)
    if (names[i] != static_cast<unsigned>(max + 1 + static_cast<int64_t>(i)))
      disagree("glGenTextures(%d) gave name %u at %zu, not %lld", n, names[i], i,
               static_cast<long long>(max + 1 + static_cast<int64_t>(i)));
}

void Generator::texture_bind() {
  const State& st = model_.state();
  int name;
  const uint32_t kind = rnd_.below(20);
  if (kind < 8) {
    auto it = st.textures.begin();
    std::advance(it, rnd_.below(static_cast<uint32_t>(st.textures.size())));
    name = *it;
  } else if (kind < 12) {
    name = rnd_.between(1, 20);
  } else if (kind < 15) {
    name = rnd_.between(0, 20) + 256 * rnd_.between(1, 3);  // the same hash chain
  } else if (kind < 18) {
    name = 0;
  } else if (kind < 19) {
    name = INT_MAX - rnd_.between(0, 3);
  } else {
    name = static_cast<int>(rnd_.next() & 0x7FFFFFFF);
  }
  if (!ok({Op::BindTexture, name})) return;
  call("glBindTexture", glBindTexture, GL_TEXTURE_2D, name);
}

// An image of a random size (exactly 256 x 256 is converted without resizing), from a
// buffer of exactly its size, or from NULL (a black image).
void Generator::texture_image() {
  int w, h;
  const unsigned char* pixels = nullptr;
  std::string name = "NULL";
  const uint32_t kind = rnd_.below(10);
  if (kind == 0) {
    w = rnd_.between(1, 300), h = rnd_.between(1, 300);
  } else {
    if (images_.empty() || (images_.size() < 12 && rnd_.percent(40))) {
      static const int kSizes[][2] = {{1, 1},  {2, 2},     {3, 5},   {8, 8},
                                      {16, 4}, {256, 256}, {300, 3}, {64, 32}};
      const auto& size = kSizes[rnd_.below(8)];
      Image im;
      im.w = size[0];
      im.h = size[1];
      Buffer<unsigned char>& b = im.pixels;
      b.size = static_cast<size_t>(im.w) * static_cast<size_t>(im.h) * 3;
      b.data.reset(new unsigned char[b.size]);
      for (size_t i = 0; i < b.size; i++) b.data[i] = static_cast<unsigned char>(rnd_.next());
      b.name = buffer_name("pix");
      trace_.note("unsigned char %s[%d * %d * 3]; /* random bytes */", b.name.c_str(), im.w, im.h);
      images_.push_back(std::move(im));
    }
    const Image& im = images_[rnd_.below(static_cast<uint32_t>(images_.size()))];
    pixels = im.pixels.data.get();
    name = im.pixels.name;
    w = im.w;
    h = im.h;
  }
  trace_.call("glTexImage2D", "GL_TEXTURE_2D", 0, 3, w, h, 0, "GL_RGB", "GL_UNSIGNED_BYTE", name);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, const_cast<unsigned char*>(pixels));
  calls_++;
}

// Names that exist, the bound one, texture 0, names that do not exist, negative ones.
void Generator::texture_delete() {
  const int n = rnd_.between(-1, 4);
  const size_t count = n > 0 ? static_cast<size_t>(n) : 0;
  std::unique_ptr<unsigned[]> names(new unsigned[count]);
  std::vector<unsigned> list;
  const State& st = model_.state();
  for (size_t i = 0; i < count; i++) {
    const uint32_t kind = rnd_.below(6);
    if (kind == 0) {
      names[i] = static_cast<unsigned>(st.bound_texture);
    } else if (kind < 3) {
      auto it = st.textures.begin();
      std::advance(it, rnd_.below(static_cast<uint32_t>(st.textures.size())));
      names[i] = static_cast<unsigned>(*it);
    } else if (kind == 3) {
      names[i] = 0;
    } else if (kind == 4) {
      names[i] = rnd_.below(40);
    } else {
      names[i] = 0x80000000u | rnd_.next();
    }
    list.push_back(names[i]);
  }
  trace_.declare("unsigned", "names", names.get(), count);
  model_.delete_textures(list);
  trace_.call("glDeleteTextures", n, "names");
  glDeleteTextures(n, names.get());
  calls_++;
}

// The only settings there are; anything else ends the program.
void Generator::texture_settings() {
  switch (rnd_.below(3)) {
    case 0:
      call("glTexEnvi", glTexEnvi, GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
      break;
    case 1: {
      static const int kPnames[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MIN_FILTER,
                                    GL_TEXTURE_MAG_FILTER};
      const int pname = rnd_.pick(kPnames);
      const bool wrap = pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T;
      const int param = wrap ? GL_REPEAT : rnd_.one_in(2) ? GL_LINEAR : static_cast<int>(rnd_.next());
      call("glTexParameteri", glTexParameteri, GL_TEXTURE_2D, pname, param);
      break;
    }
    default:
      call("glPixelStorei", glPixelStorei, GL_UNPACK_ALIGNMENT, 1);
  }
}

// ------------------------------------------------------------------ selection

void Generator::select_buffer() {
  if (model_.state().selecting) return;
  use_select_buffer(rnd_.percent(90) ? rnd_.between(0, 24) : rnd_.between(-3, -1));
}

// A new buffer of exactly `size` words (none for a negative size) for the hit records.
void Generator::use_select_buffer(int size) {
  Buffer<unsigned> b;
  b.size = size > 0 ? static_cast<size_t>(size) : 0;
  b.data.reset(new unsigned[b.size]);
  b.name = buffer_name("sel");
  trace_.note("unsigned %s[%zu];", b.name.c_str(), b.size);
  select_buffers_.push_back(std::move(b));
  select_buffer_ = static_cast<int>(select_buffers_.size()) - 1;
  model_.select_buffer(size);
  trace_.call("glSelectBuffer", size, select_buffers_.back().name);
  glSelectBuffer(size, select_buffers_.back().data.get());
  calls_++;
}

void Generator::render_mode() {
  const State& st = model_.state();
  const bool select = st.selecting ? rnd_.one_in(3) : rnd_.percent(70);
  if (select && !st.has_select_buffer) return;
  render_mode_to(select);
}

// Switches the render mode and checks the result, and the records of a pass that ends.
void Generator::render_mode_to(bool select) {
  const State& st = model_.state();
  const bool was_selecting = st.selecting;
  SelectPass done;
  if (was_selecting) done = model_.leave_select();
  if (select) model_.enter_select();

  trace_.call("glRenderMode", select ? "GL_SELECT" : "GL_RENDER");
  const int result = glRenderMode(select ? GL_SELECT : GL_RENDER);
  calls_++;
  trace_.note("/* = %d */", result);
  if (was_selecting)
    check_pass(done, result);
  else if (result != 0)
    disagree("glRenderMode while rendering returned %d", result);

  if (select) {
    Buffer<unsigned>& b = select_buffers_[static_cast<size_t>(select_buffer_)];
    for (size_t i = 0; i < b.size; i++) b.data[i] = kSentinel;
    trace_.note("/* every word of %s = 0x%X */", b.name.c_str(), kSentinel);
  }
}

void Generator::name_command() {
  const unsigned name = rnd_.percent(80) ? rnd_.below(10) : rnd_.next();
  switch (rnd_.below(6)) {
    case 0:
      if (ok({Op::InitNames})) call("glInitNames", glInitNames);
      break;
    case 1:
    case 2:
      if (ok({Op::PushName, name})) call("glPushName", glPushName, name);
      break;
    case 3:
    case 4:
      if (ok({Op::PopName})) call("glPopName", glPopName);
      break;
    default:
      if (ok({Op::LoadName, name})) call("glLoadName", glLoadName, name);
  }
}

// Points whose hits the model knows exactly: identity matrices, normalised coordinates
// well inside the view volume.
void Generator::probe() {
  const State& st = model_.state();
  if (!st.selecting || st.in_begin || model_.compiling()) return;
  static const int kModes[] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};
  const int saved = st.matrix_mode;
  ok({Op::MatrixMode, 1});
  call("glMatrixMode", glMatrixMode, GL_PROJECTION);
  call("glLoadIdentity", glLoadIdentity);
  ok({Op::MatrixMode, 0});
  call("glMatrixMode", glMatrixMode, GL_MODELVIEW);
  call("glLoadIdentity", glLoadIdentity);
  ok({Op::Begin, GL_POINTS});
  call("glBegin", glBegin, GL_POINTS);
  for (int i = rnd_.between(1, 3); i > 0; i--) {
    const float x = rnd_.uniform(-0.9f, 0.9f), y = rnd_.uniform(-0.9f, 0.9f), z = rnd_.uniform(-0.99f, 0.99f);
    ok({Op::ProbeVertex, Model::probe_depth(z)});
    call("glVertex3f", glVertex3f, x, y, z);
  }
  ok({Op::End});
  call("glEnd", glEnd);
  ok({Op::MatrixMode, saved});
  call("glMatrixMode", glMatrixMode, kModes[saved]);
}

// A whole pass of probes, in a buffer that the planned records fill exactly, or that
// is one word short or long: where the overflow check must draw its line.
void Generator::probe_pass() {
  const State& st = model_.state();
  if (st.selecting || st.in_begin || model_.compiling()) return;
  int names[4], total = 0;
  const int records = rnd_.between(1, 4);
  for (int r = 0; r < records; r++) total += (names[r] = rnd_.between(0, 3)) + 3;
  use_select_buffer(total + rnd_.between(-1, 1));
  render_mode_to(true);
  for (int r = 0; r < records; r++) {
    ok({Op::InitNames});
    call("glInitNames", glInitNames);
    for (int k = 0; k < names[r]; k++) {
      const unsigned name = rnd_.below(100);
      ok({Op::PushName, name});
      call("glPushName", glPushName, name);
    }
    probe();
  }
  render_mode_to(false);
}

// The records of a pass that has just ended. With only probe points drawn, they are
// known word for word; otherwise their layout still is: each fits the buffer, holds its
// names bottom first, and names a stack that the name commands made, each stack at
// most once and in order. Words after the last record stay as the pass found them.
void Generator::check_pass(const SelectPass& pass, int result) {
  const Buffer<unsigned>& b = select_buffers_[static_cast<size_t>(select_buffer_)];
  const unsigned* w = b.data.get();
  const size_t size = b.size;
  size_t end = 0;
  if (pass.predictable) {
    const int count = static_cast<int>(pass.records.size());
    if (result != (pass.overflow ? -count : count))
      disagree("glRenderMode returned %d for %d records%s", result, count,
               pass.overflow ? " and an overflow" : "");
    for (const HitRecord& r : pass.records) {
      const size_t n = r.names.size();
      if (w[end] != n || w[end + 1] != r.zmin || w[end + 2] != r.zmax)
        disagree("hit record at word %zu is %u %u %u, not %zu %u %u", end, w[end], w[end + 1], w[end + 2], n,
                 r.zmin, r.zmax);
      for (size_t i = 0; i < n; i++)
        if (w[end + 3 + i] != r.names[i]) disagree("name %zu of the hit record at word %zu differs", i, end);
      end += n + 3;
    }
  } else {
    const int count = std::abs(result);
    size_t stack = 0;  // the next stack a record may hold
    for (int k = 0; k < count; k++) {
      if (end + 3 > size) disagree("hit record %d of %d starts at word %zu of %zu", k, count, end, size);
      const size_t n = w[end];
      if (n > kNameStack || end + 3 + n > size)
        disagree("hit record %d holds %zu names at word %zu", k, n, end);
      if (w[end + 1] > w[end + 2]) disagree("hit record %d has depths %u > %u", k, w[end + 1], w[end + 2]);
      const std::vector<unsigned> names(w + end + 3, w + end + 3 + n);
      while (stack < pass.stacks.size() && pass.stacks[stack] != names) stack++;
      if (stack == pass.stacks.size())
        disagree("hit record %d names a stack that never was, or one twice", k);
      stack++;
      end += n + 3;
    }
  }
  for (size_t i = end; i < size; i++)
    if (w[i] != kSentinel) disagree("word %zu of the selection buffer written after the last record", i);
}

}  // namespace stress
