// What the stress generator knows of the renderer: exactly the state that the renderer's
// checks depend on (primitive begun, matrix stack depths, viewport and frame size, name
// stack, selection buffer, textures, enabled arrays and their lengths, display lists and
// what they do when called), and the hit records that a selection pass must produce when
// only the generator's probe points drew in it.
//
// Commands that can be recorded into a display list go through submit(), which decides
// whether executing them now would pass every check, and then executes and/or records
// them as the renderer's dispatcher does. Calls that are not commands have functions of
// their own.
#ifndef VEXA_STRESS_MODEL_H
#define VEXA_STRESS_MODEL_H

#include <array>
#include <cstdint>
#include <set>
#include <vector>

namespace stress {

constexpr int kLists = 1024;
constexpr int kListNesting = 64;
constexpr int kNameStack = 64;
constexpr int kStackDepth[3] = {32, 8, 8};  // model-view, projection, texture

// The commands whose execution the model follows. A command that changes nothing the
// checks depend on (a colour, a light, a rotation) is not modelled at all.
enum class Op : uint8_t {
  Begin,  // a = type
  End,
  Vertex,
  ProbeVertex,   // a vertex of a selection probe: a = its expected hit depth
  ArrayElement,  // a = index
  MatrixMode,    // a = 0, 1, 2
  PushMatrix,
  PopMatrix,
  Viewport,  // a, b, c, d = x, y, width, height
  InitNames,
  PushName,  // a = name
  PopName,
  LoadName,       // a = name
  BindTexture,    // a = name
  CallList,       // a = list number
  EnableClient,   // a = array
  DisableClient,  // a = array
  Pointer,        // a = array, b = usable elements, c = the pointer (0: NULL), d = size, e = stride
};

struct Command {
  Op op;
  int64_t a = 0, b = 0, c = 0, d = 0, e = 0;
};

// Where an array's elements are, as its last pointer command set it.
struct ArrayPointer {
  const float* data = nullptr;
  int64_t elements = 0;  // usable elements
  int size = 0, stride = 0;
};

enum ArrayKind { kVertexArray, kColorArray, kNormalArray, kTexCoordArray, kArrayKinds };

struct HitRecord {
  unsigned zmin = 0, zmax = 0;
  std::vector<unsigned> names;
  bool operator==(const HitRecord&) const = default;
};

// One pass of selection, from entering GL_SELECT to leaving it.
struct SelectPass {
  bool predictable = true;  // only probe points have drawn
  std::vector<HitRecord> records;
  int open = -1;  // the record that hits merge into
  int used = 0;   // words written
  bool overflow = false;
  // The name stack at the pass's start and after every name command: each record holds
  // one of them, and two records never hold the same one.
  std::vector<std::vector<unsigned>> stacks;
};

struct State {
  int frame_w = 0, frame_h = 0;
  bool in_begin = false;
  int64_t begin_type = 0;
  bool begin_drew = false;  // a vertex arrived since glBegin
  int matrix_mode = 0;
  int depth[3] = {1, 1, 1};
  int64_t viewport[4] = {0, 0, 0, 0};
  bool selecting = false;
  bool has_select_buffer = false;
  int select_size = 0;
  std::vector<unsigned> names;
  SelectPass pass;
  std::set<int> textures = {0};
  int bound_texture = 0;
  unsigned client_states = 0;
  std::array<ArrayPointer, kArrayKinds> arrays{};
  int call_depth = 0;
};

class Model {
 public:
  // A fresh context on a frame of this size (glInit).
  void init(int frame_w, int frame_h);

  // False, changing nothing, when executing `cmd` now would fail a check; otherwise the
  // command is executed (when the dispatcher executes) and recorded (when compiling).
  bool submit(const Command& cmd);

  // Display lists.
  bool compiling() const { return compiling_; }
  bool executing() const { return executing_; }
  unsigned compiled_list() const { return compiled_list_; }
  bool defined(int64_t n) const { return n >= 0 && n < kLists && defined_[n]; }
  void new_list(unsigned n, bool execute);
  void end_list();
  unsigned gen_lists(int range);  // the renderer's answer, with the lists it creates

  // Textures.
  int64_t max_texture() const { return *s_.textures.rbegin(); }
  void delete_textures(const std::vector<unsigned>& names);

  // Selection. leave_select() returns the pass that ended.
  void select_buffer(int size);
  SelectPass leave_select();
  void enter_select();
  static unsigned probe_depth(float z);

  // The frame.
  void resize(int w, int h);

  const State& state() const { return s_; }

 private:
  bool execute(State& st, const Command& cmd, int& budget) const;
  void record_hit(State& st, unsigned depth) const;
  void name_command(State& st) const;

  State s_;
  std::vector<std::vector<Command>> lists_ = std::vector<std::vector<Command>>(kLists);
  std::vector<bool> defined_ = std::vector<bool>(kLists);
  bool compiling_ = false;
  bool executing_ = true;
  unsigned compiled_list_ = 0;
};

}  // namespace stress

#endif
