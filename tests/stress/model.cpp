#include "model.h"

#include <algorithm>
#include <utility>

namespace stress {

namespace {

// Commands that one call may replay before the generator thinks better of it: a list
// that calls itself twice would otherwise replay 2^64 times within the nesting bound.
constexpr int kReplayBudget = 20000;

constexpr int64_t kPoints = 0, kPolygon = 9;

// Types above GL_POLYGON end the program at their first vertex.
bool assembles(int64_t type) { return static_cast<uint32_t>(type) <= static_cast<uint32_t>(kPolygon); }

unsigned array_bit(int64_t kind) {
  static constexpr unsigned kBits[kArrayKinds] = {1, 2, 4, 8};  // vertex, colour, normal, texcoord
  return kBits[kind];
}

bool vertex_ok(const State& st) { return st.in_begin && assembles(st.begin_type); }

}  // namespace

void Model::init(int frame_w, int frame_h) {
  s_ = State{};
  s_.frame_w = frame_w;
  s_.frame_h = frame_h;
  s_.viewport[2] = frame_w;
  s_.viewport[3] = frame_h;
  for (auto& l : lists_) l.clear();
  std::fill(defined_.begin(), defined_.end(), false);
  compiling_ = false;
  executing_ = true;
}

void Model::name_command(State& st) const {
  st.pass.open = -1;
  st.pass.stacks.push_back(st.names);
}

void Model::record_hit(State& st, unsigned depth) const {
  SelectPass& p = st.pass;
  if (p.overflow) return;
  if (p.open >= 0) {
    HitRecord& r = p.records[static_cast<size_t>(p.open)];
    r.zmin = std::min(r.zmin, depth);
    r.zmax = std::max(r.zmax, depth);
    return;
  }
  const int n = static_cast<int>(st.names.size());
  if (p.used + n + 3 > st.select_size) {
    p.overflow = true;
    return;
  }
  p.records.push_back({depth, depth, st.names});
  p.open = static_cast<int>(p.records.size()) - 1;
  p.used += n + 3;
}

// Checks, then changes: a command that fails leaves `st` as it was, except inside a
// list, whose caller works on a copy.
bool Model::execute(State& st, const Command& cmd, int& budget) const {
  if (--budget < 0) return false;
  switch (cmd.op) {
    case Op::Begin:
      if (st.in_begin) return false;
      st.in_begin = true;
      st.begin_type = cmd.a;
      st.begin_drew = false;
      return true;
    case Op::End:
      if (!st.in_begin) return false;
      // Line loops and polygons draw at glEnd.
      if (st.selecting && st.begin_drew && st.begin_type != kPoints) st.pass.predictable = false;
      st.in_begin = false;
      return true;
    case Op::Vertex:
      if (!vertex_ok(st)) return false;
      st.begin_drew = true;
      if (st.selecting) st.pass.predictable = false;
      return true;
    case Op::ProbeVertex:
      if (!vertex_ok(st)) return false;
      st.begin_drew = true;
      if (st.selecting) record_hit(st, static_cast<unsigned>(cmd.a));
      return true;
    case Op::ArrayElement: {
      bool vertex = false;
      for (int k = 0; k < kArrayKinds; k++) {
        if (!(st.client_states & array_bit(k)) || st.arrays[k].data == nullptr) continue;
        if (cmd.a < 0 || cmd.a >= st.arrays[k].elements) return false;
        vertex = vertex || k == kVertexArray;
      }
      if (!vertex) return true;
      if (!vertex_ok(st)) return false;
      st.begin_drew = true;
      if (st.selecting) st.pass.predictable = false;
      return true;
    }
    case Op::MatrixMode:
      st.matrix_mode = static_cast<int>(cmd.a);
      return true;
    case Op::PushMatrix:
      if (st.depth[st.matrix_mode] >= kStackDepth[st.matrix_mode]) return false;
      st.depth[st.matrix_mode]++;
      return true;
    case Op::PopMatrix:
      if (st.depth[st.matrix_mode] <= 1) return false;
      st.depth[st.matrix_mode]--;
      return true;
    case Op::Viewport: {
      const int64_t v[4] = {cmd.a, cmd.b, cmd.c, cmd.d};
      if (std::equal(v, v + 4, st.viewport)) return true;  // the same viewport: no check at all
      if (v[2] < 1 || v[3] < 1) return false;
      if (v[0] < 0 || v[1] < 0 || v[0] + v[2] > st.frame_w || v[1] + v[3] > st.frame_h) return false;
      std::copy(v, v + 4, st.viewport);
      return true;
    }
    case Op::InitNames:
      if (!st.selecting) return true;
      st.names.clear();
      name_command(st);
      return true;
    case Op::PushName:
      if (!st.selecting) return true;
      if (st.names.size() >= kNameStack) return false;
      st.names.push_back(static_cast<unsigned>(cmd.a));
      name_command(st);
      return true;
    case Op::PopName:
      if (!st.selecting) return true;
      if (st.names.empty()) return false;
      st.names.pop_back();
      name_command(st);
      return true;
    case Op::LoadName:
      if (!st.selecting) return true;
      if (st.names.empty()) return false;
      st.names.back() = static_cast<unsigned>(cmd.a);
      name_command(st);
      return true;
    case Op::BindTexture:
      if (cmd.a < 0) return false;
      st.textures.insert(static_cast<int>(cmd.a));
      st.bound_texture = static_cast<int>(cmd.a);
      return true;
    case Op::CallList: {
      if (!defined(cmd.a)) return false;
      if (st.call_depth >= kListNesting) return true;  // cut, as the renderer cuts it
      st.call_depth++;
      // A list called while it is compiled replays what is recorded so far: exactly
      // what its model holds.
      for (const Command& inner : lists_[static_cast<size_t>(cmd.a)])
        if (!execute(st, inner, budget)) return false;
      st.call_depth--;
      return true;
    }
    case Op::EnableClient:
      st.client_states |= array_bit(cmd.a);
      return true;
    case Op::DisableClient:
      st.client_states &= ~array_bit(cmd.a);
      return true;
    case Op::Pointer:
      st.arrays[static_cast<size_t>(cmd.a)] = {reinterpret_cast<const float*>(static_cast<intptr_t>(cmd.c)),
                                               cmd.b, static_cast<int>(cmd.d), static_cast<int>(cmd.e)};
      return true;
  }
  return false;
}

bool Model::submit(const Command& cmd) {
  if (executing_) {
    int budget = kReplayBudget;
    if (cmd.op == Op::CallList) {
      State copy = s_;
      if (!execute(copy, cmd, budget)) return false;
      s_ = std::move(copy);
    } else if (!execute(s_, cmd, budget)) {
      return false;
    }
  }
  // Executed first, then recorded: a list that calls itself while it is compiled
  // replays what came before the call.
  if (compiling_) lists_[compiled_list_].push_back(cmd);
  return true;
}

void Model::new_list(unsigned n, bool execute) {
  lists_[n].clear();
  defined_[n] = true;
  compiling_ = true;
  compiled_list_ = n;
  executing_ = execute;
}

void Model::end_list() {
  compiling_ = false;
  executing_ = true;
}

unsigned Model::gen_lists(int range) {
  int count = 0;
  for (int n = 0; n < kLists; n++) {
    if (defined_[static_cast<size_t>(n)]) {
      count = 0;
      continue;
    }
    if (++count == range) {
      const int first = n - range + 1;
      for (int i = first; i <= n; i++) {
        defined_[static_cast<size_t>(i)] = true;
        lists_[static_cast<size_t>(i)].clear();
      }
      return static_cast<unsigned>(first);
    }
  }
  return 0;
}

// Deleting the bound texture submits a bind to texture 0 (executed and/or recorded like
// any command); texture 0 is bound afterwards in any case, made anew if it was deleted.
void Model::delete_textures(const std::vector<unsigned>& names) {
  for (unsigned u : names) {
    const int h = static_cast<int>(u);
    if (h < 0 || s_.textures.count(h) == 0) continue;
    if (s_.bound_texture == h) submit({Op::BindTexture, 0});
    s_.textures.erase(h);
    if (s_.bound_texture == h) {
      s_.bound_texture = 0;
      s_.textures.insert(0);
    }
  }
}

void Model::select_buffer(int size) {
  s_.has_select_buffer = true;
  s_.select_size = size;
}

SelectPass Model::leave_select() {
  SelectPass done = std::move(s_.pass);
  s_.pass = SelectPass{};
  s_.names.clear();
  s_.selecting = false;
  return done;
}

void Model::enter_select() {
  s_.selecting = true;
  s_.pass = SelectPass{};
  s_.pass.stacks.push_back(s_.names);
}

// A point at normalised depth z with w = 1 lies at screen depth z * -2^29 + 2^29 + 2^13
// (truncated); its hit records the complement.
unsigned Model::probe_depth(float z) {
  return ~static_cast<unsigned>(static_cast<int>(z * -536870912.0f + 536879104.0f));
}

void Model::resize(int w, int h) {
  const int w4 = w & ~3;
  if (w4 >= 0 && w4 <= 32767 && h >= 0 && h <= 32767) {
    s_.frame_w = w4;
    s_.frame_h = h;
  } else {
    s_.frame_w = 0;
    s_.frame_h = 0;
  }
}

}  // namespace stress
