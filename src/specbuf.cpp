// The cache of specular power tables: buf[i] = pow(i/1024, shininess), at most 8 tables
// per context, keyed by the material's shininess index and recycled by least recent
// use, so that lighting a vertex never calls pow for its specular term.
//
// Use stamps are unsigned and compared by age (counter - stamp, modulo 2^32), so that
// the counter may wrap: until it does, the largest age is the smallest stamp.
#include <cmath>

#include "portable_math.h"
#include "zgl.h"

namespace {

// x steps by 1/1024, exact at every step; the power is formed in double.
void calc_buf(GLSpecBuf* buf, const float shininess) {
  float x = 0.0f;
  for (int i = 0; i <= SPECULAR_BUFFER_SIZE; i++) {
    buf->buf[i] =
        static_cast<float>(portable_math::pow(static_cast<double>(x), static_cast<double>(shininess)));
    x += 1.0f / SPECULAR_BUFFER_SIZE;
  }
}

// Every lookup, hit or not, takes the next stamp.
void stamp(GLContext* c, GLSpecBuf* b) { b->last_used = c->specbuf_used_counter++; }

}  // namespace

GLSpecBuf* specbuf_get_buffer(GLContext* c, const int shininess_i, const float shininess) {
  GLSpecBuf* oldest = nullptr;
  unsigned int oldest_age = 0;
  for (GLSpecBuf* b = c->specbuf_first; b != nullptr; b = b->next) {
    if (b->shininess_i == shininess_i) {
      stamp(c, b);
      return b;
    }
    const unsigned int age = c->specbuf_used_counter - b->last_used;
    if (oldest == nullptr || age > oldest_age) {  // on equal ages the one nearer the head
      oldest = b;
      oldest_age = age;
    }
  }

  if (c->specbuf_num_buffers >= MAX_SPECULAR_BUFFERS && oldest != nullptr) {
    oldest->shininess_i = shininess_i;
    stamp(c, oldest);
    calc_buf(oldest, shininess);
    return oldest;
  }

  auto* b = static_cast<GLSpecBuf*>(gl_malloc(static_cast<int>(sizeof(GLSpecBuf))));
  if (b == nullptr) gl_fatal_error("could not allocate specular buffer");
  b->next = c->specbuf_first;
  c->specbuf_first = b;
  c->specbuf_num_buffers++;
  stamp(c, b);
  b->shininess_i = shininess_i;
  calc_buf(b, shininess);
  return b;
}

void specbuf_free_all(GLContext* c) {
  GLSpecBuf* b = c->specbuf_first;
  while (b != nullptr) {
    GLSpecBuf* next = b->next;
    gl_free(b);
    b = next;
  }
  c->specbuf_first = nullptr;
  c->specbuf_used_counter = 0;
  c->specbuf_num_buffers = 0;
}
