// Primitives of every type with random vertex counts, the vertex attributes, and vertex
// arrays over buffers of exactly the length their elements need.
#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "generator.h"
#include "zgl.h"

namespace stress {

namespace {

// Both tables are indexed by array kind; client_state indexes them with the same kind it passes to
// the model, so they must keep one order.
constexpr GLenum kArrayEnums[kArrayKinds] = {GL_VERTEX_ARRAY, GL_COLOR_ARRAY, GL_NORMAL_ARRAY,
                                             GL_TEXTURE_COORD_ARRAY};
constexpr const char* kArrayNames[kArrayKinds] = {"GL_VERTEX_ARRAY", "GL_COLOR_ARRAY", "GL_NORMAL_ARRAY",
                                                  "GL_TEXTURE_COORD_ARRAY"};

// Elements of `size` floats with `stride` floats between them that fit in `length`.
int64_t elements_in(size_t length, int size, int stride) {
  // With length 10, size 3 and stride 1: (10 - 3) / 4 + 1 = 2 elements, at floats 0..2 and 4..6,
  // since a third at 8 would need 8..10. A length below size gives 0.
  if (length < static_cast<size_t>(size)) return 0;
  return static_cast<int64_t>((length - static_cast<size_t>(size)) / static_cast<size_t>(size + stride)) + 1;
}

}  // namespace

// glBegin, a random number of vertices (long polygons make the vertex buffer grow) with
// attributes and other calls between them, and usually glEnd.
void Generator::primitive() {
  if (model_.state().in_begin) return;
  // Types 0 to 9 run from GL_POINTS to GL_POLYGON; 1 in 40 picks 10 to 15, which lie beyond
  // GL_POLYGON.
  const int type = rnd_.one_in(40) ? rnd_.between(10, 15) : rnd_.between(0, 9);
  // When ok refuses the command, nothing is issued.
  if (!ok({Op::Begin, type})) return;
  call("glBegin", glBegin, type);
  if (type > GL_POLYGON) {  // accepted as long as no vertex follows
    if (ok({Op::End})) call("glEnd", glEnd);
    return;
  }
  const uint32_t kind = rnd_.below(10);
  // 60% of primitives get 0 to 8 vertices, 30% get 9 to 40, and 10% get 41 up to 300 for a polygon
  // or 100 for the other types.
  const int n = kind < 6   ? rnd_.between(0, 8)
                : kind < 9 ? rnd_.between(9, 40)
                           : rnd_.between(41, type == GL_POLYGON ? 300 : 100);
  // Stops early once the model shows no glBegin open, so no step is counted as inside a primitive
  // that has already ended.
  for (int i = 0; i < n && model_.state().in_begin; i++) {
    if (rnd_.percent(80))
      vertex();
    else
      step_inside_primitive();
  }
  // 1 in 20 primitives are left open, so the commands generated next land inside them.
  if (model_.state().in_begin && !rnd_.one_in(20) && ok({Op::End})) call("glEnd", glEnd);
}

// A lone glEnd when a primitive is open, otherwise a lone glBegin of a valid type.
void Generator::begin_or_end() {
  if (model_.state().in_begin) {
    if (ok({Op::End})) call("glEnd", glEnd);
  } else {
    const int type = rnd_.between(0, 9);
    if (ok({Op::Begin, type})) call("glBegin", glBegin, type);
  }
}

void Generator::vertex() {
  if (!ok({Op::Vertex})) return;
  // All three coordinates are drawn before the form is chosen, so each form uses the same number
  // of random values.
  const float x = coord(), y = coord(), z = coord();
  switch (rnd_.below(4)) {
    case 0:
      call("glVertex2f", glVertex2f, x, y);
      break;
    case 1:
      call("glVertex3f", glVertex3f, x, y, z);
      break;
    case 2: {
      // w is 1 in 70% of cases; otherwise it is drawn from -2 to 2.
      const float w = rnd_.percent(70) ? 1.0f : rnd_.value(-2.0f, 2.0f, 30);
      call("glVertex4f", glVertex4f, x, y, z, w);
      break;
    }
    default: {
      // The vector form is traced with the buffer's name instead of values, so it is called and
      // counted here instead of through call.
      Buffer<float>& v = floats(3);
      trace_.call("glVertex3fv", v.name);
      glVertex3fv(v.data.get());
      calls_++;
    }
  }
}

void Generator::attribute() {
  // The ten cases are equally likely; cases 2 and 3 share one branch, so the vector colour forms
  // come up twice as often as the others.
  switch (rnd_.below(10)) {
    case 0: {
      const float r = colour(), g = colour(), b = colour();
      call("glColor3f", glColor3f, r, g, b);
      break;
    }
    case 1: {
      const float r = colour(), g = colour(), b = colour(), a = colour();
      call("glColor4f", glColor4f, r, g, b, a);
      break;
    }
    case 2:
    case 3: {
      // The buffer is sized to the chosen form, 4 or 3 floats, so the call reads exactly the
      // floats it was given.
      const bool four = rnd_.one_in(2);
      Buffer<float>& v = floats(four ? 4 : 3);
      trace_.call(four ? "glColor4fv" : "glColor3fv", v.name);
      (four ? glColor4fv : glColor3fv)(v.data.get());
      calls_++;
      break;
    }
    case 4: {
      const float x = any(), y = any(), z = any();
      call("glNormal3f", glNormal3f, x, y, z);
      break;
    }
    case 5: {
      Buffer<float>& v = floats(3);
      trace_.call("glNormal3fv", v.name);
      glNormal3fv(v.data.get());
      calls_++;
      break;
    }
    case 6: {
      const float s = any(), t = any();
      call("glTexCoord2f", glTexCoord2f, s, t);
      break;
    }
    case 7: {
      const float s = any(), t = any(), r = any(), q = any();
      call("glTexCoord4f", glTexCoord4f, s, t, r, q);
      break;
    }
    case 8: {
      Buffer<float>& v = floats(2);
      trace_.call("glTexCoord2fv", v.name);
      glTexCoord2fv(v.data.get());
      calls_++;
      break;
    }
    default: {
      // 80% of edge flags are 0 or 1; the rest are any 32-bit value cast to int.
      const int flag = rnd_.percent(80) ? rnd_.between(0, 1) : static_cast<int>(rnd_.next());
      call("glEdgeFlag", glEdgeFlag, flag);
    }
  }
}

// Points an array at a buffer (new, or one made before, read with other sizes and
// strides), or at NULL.
void Generator::array_pointer() {
  const int kind = static_cast<int>(rnd_.below(kArrayKinds));
  // Normals always take 3 floats, colours 3 or 4, and vertices and texture coordinates 2 to 4.
  const int size = kind == kNormalArray ? 3 : kind == kColorArray ? rnd_.between(3, 4) : rnd_.between(2, 4);
  // stride counts floats between elements, as elements_in and check_array_element read it; 0 means
  // packed.
  const int stride = rnd_.percent(60) ? 0 : rnd_.between(1, 3);
  const float* data = nullptr;
  std::string name = "NULL";
  int64_t elements = 0;
  // 1 in 10 pointers are NULL, with 0 elements.
  if (!rnd_.one_in(10)) {
    // A new buffer is made when there is none, or with 60% odds while fewer than 24 exist.
    if (arrays_.empty() || (arrays_.size() < 24 && rnd_.percent(60))) {
      const int count = rnd_.between(1, 8);
      Buffer<float> b;
      // With count 3, size 4 and stride 2 this is 2 * 6 + 4 = 16 floats, so the last element ends
      // on the last float.
      b.size = static_cast<size_t>((count - 1) * (size + stride) + size);
      b.data.reset(new float[b.size]);
      for (size_t i = 0; i < b.size; i++) b.data[i] = kind == kColorArray ? colour() : coord();
      b.name = buffer_name("a");
      trace_.declare("float", b.name, b.data.get(), b.size);
      arrays_.push_back(std::move(b));
    }
    // The buffer picked may have been made for another size or stride, so its element count is
    // recomputed for the current pair.
    const Buffer<float>& b = arrays_[rnd_.below(static_cast<uint32_t>(arrays_.size()))];
    data = b.data.get();
    name = b.name;
    elements = elements_in(b.size, size, stride);
  }
  // The model gets the kind, element count, address, size and stride it needs to judge later
  // reads.
  if (!ok({Op::Pointer, kind, elements, reinterpret_cast<intptr_t>(data), size, stride})) return;
  switch (kind) {
    case kVertexArray:
      trace_.call("glVertexPointer", size, "GL_FLOAT", stride, name);
      glVertexPointer(size, GL_FLOAT, stride, data);
      break;
    case kColorArray:
      trace_.call("glColorPointer", size, "GL_FLOAT", stride, name);
      glColorPointer(size, GL_FLOAT, stride, data);
      break;
    case kNormalArray:
      trace_.call("glNormalPointer", "GL_FLOAT", stride, name);
      glNormalPointer(GL_FLOAT, stride, data);
      break;
    default:
      trace_.call("glTexCoordPointer", size, "GL_FLOAT", stride, name);
      glTexCoordPointer(size, GL_FLOAT, stride, data);
  }
  // One increment covers whichever of the four calls was made.
  calls_++;
}

void Generator::client_state() {
  const int kind = static_cast<int>(rnd_.below(kArrayKinds));
  const bool enable = rnd_.percent(60);
  // The model receives the kind, the same index used for the name and the enum below.
  if (!ok({enable ? Op::EnableClient : Op::DisableClient, kind})) return;
  trace_.call(enable ? "glEnableClientState" : "glDisableClientState", kArrayNames[kind]);
  (enable ? glEnableClientState : glDisableClientState)(kArrayEnums[kind]);
  calls_++;
}

// An index that every enabled array with a pointer holds, often its last element (where
// a wrong element size or stride reads past the buffer); false when there is none.
bool Generator::valid_array_index(int64_t* i) {
  const State& st = model_.state();
  // Holds the element count of the shortest enabled array with a pointer, or -1 when there is
  // none.
  int64_t fewest = -1;
  for (int k = 0; k < kArrayKinds; k++) {
    const ArrayPointer& a = st.arrays[static_cast<size_t>(k)];
    // Bit k of client_states is the enabled flag of array kind k.
    if (!(st.client_states & (1u << k)) || a.data == nullptr) continue;
    const int64_t n = a.elements;
    fewest = fewest < 0 ? n : std::min(fewest, n);
  }
  if (fewest < 0) {  // nothing is read: any index will do
    *i = rnd_.percent(80) ? rnd_.between(0, 10) : static_cast<int>(rnd_.next());
    return true;
  }
  // An enabled array with no elements leaves no valid index, so no glArrayElement is generated.
  if (fewest == 0) return false;
  *i = rnd_.percent(40) ? fewest - 1 : rnd_.below(static_cast<uint32_t>(fewest));
  return true;
}

void Generator::array_element() {
  int64_t i = 0;
  if (!valid_array_index(&i)) return;
  if (!ok({Op::ArrayElement, i})) return;
  call("glArrayElement", glArrayElement, static_cast<GLint>(i));
  // Checked only while commands execute; during a compile-only list, glArrayElement sets no
  // current values.
  if (model_.executing()) check_array_element(i);
}

// The colour, normal and texture coordinate that element i sets: its own floats, found
// at i * (size + stride) from the array's start.
void Generator::check_array_element(int64_t i) {
  const State& st = model_.state();
  const GLContext* c = gl_ctx;
  // With i = 2, size 3 and stride 1, element 2 starts at a.data + 8; an array that is disabled or
  // NULL yields nullptr and is skipped.
  const auto element = [&](int k) {
    const ArrayPointer& a = st.arrays[static_cast<size_t>(k)];
    return (st.client_states & (1u << k)) && a.data != nullptr ? a.data + i * (a.size + a.stride) : nullptr;
  };
  const auto same = [](const V4& got, float x, float y, float z, float w, int n) {
    const float want[4] = {x, y, z, w};
    return std::memcmp(got.v, want, sizeof(float) * static_cast<size_t>(n)) == 0;  // NaN too
  };
  if (const float* e = element(kColorArray)) {
    // A colour of 3 components sets alpha to 1.
    const bool four = st.arrays[kColorArray].size > 3;
    if (!same(c->current_color, e[0], e[1], e[2], four ? e[3] : 1.0f, 4))
      disagree("glArrayElement(%lld) set another colour than its element's", static_cast<long long>(i));
  }
  if (const float* e = element(kNormalArray)) {
    // A normal has only 3 components, so the 0 passed as w is never compared.
    if (!same(c->current_normal, e[0], e[1], e[2], 0, 3))
      disagree("glArrayElement(%lld) set another normal than its element's", static_cast<long long>(i));
  }
  if (const float* e = element(kTexCoordArray)) {
    const int size = st.arrays[kTexCoordArray].size;
    // A texture coordinate with fewer than 3 or 4 components gets r = 0 and q = 1.
    if (!same(c->current_tex_coord, e[0], e[1], size > 2 ? e[2] : 0.0f, size > 3 ? e[3] : 1.0f, 4))
      disagree("glArrayElement(%lld) set another texture coordinate than its element's",
               static_cast<long long>(i));
  }
}

}  // namespace stress
