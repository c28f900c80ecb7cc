// Texture objects: naming, binding, deleting and loading the one supported kind of
// texture, a 256 x 256 image of 5-6-5 pixels made from 8-bit RGB data. Every other
// texture setting ends the program.
#include <climits>
#include <cstdint>
#include <cstring>

#include "zgl.h"

namespace {

// The fillers address texels by bit fields, so every image is stored at this size.
constexpr int TEXTURE_SIZE = 256;
constexpr int TEXTURE_RGB_BYTES = TEXTURE_SIZE * TEXTURE_SIZE * 3;
constexpr int TEXTURE_PIXMAP_BYTES = TEXTURE_SIZE * TEXTURE_SIZE * static_cast<int>(sizeof(PIXEL));

// Releases every loaded level of t, then t itself.
void free_texture(GLTexture* t) {
  for (GLImage& im : t->images) {
    if (im.pixmap) gl_free(im.pixmap);
  }
  gl_free(t);
}

// Takes t out of its hash chain.
void unlink_texture(GLContext* c, GLTexture* t) {
  if (t->prev) {
    t->prev->next = t->next;
  } else {
    // Objects only exist under non-negative names, but never index with a sign.
    const unsigned chain = static_cast<unsigned>(t->handle) % TEXTURE_HASH_TABLE_SIZE;
    c->shared_state.texture_hash_table[chain] = t->next;
  }
  if (t->next) t->next->prev = t->prev;
}

GLTexture* find_or_alloc_texture(GLContext* c, int h) {
  GLTexture* t = find_texture(c, h);
  return t ? t : alloc_texture(c, h);  // alloc_texture ends the program when out of memory
}

}  // namespace

void glGenTextures(int n, unsigned int* textures) {
  GLContext* c = gl_get_context();
  if (n <= 0) return;
  int max = 0;  // negative names never count
  for (int i = 0; i < TEXTURE_HASH_TABLE_SIZE; i++) {
    for (GLTexture* t = c->shared_state.texture_hash_table[i]; t; t = t->next) {
      if (t->handle > max) max = t->handle;
    }
  }
  // Names are ints (a bind asserts texture >= 0): none may pass INT_MAX.
  if (std::int64_t{max} + n > INT_MAX) gl_fatal_error("glGenTextures: no texture names left");
  for (int i = 0; i < n; i++) textures[i] = static_cast<unsigned int>(max + 1 + i);
}

void glDeleteTextures(int n, const unsigned int* textures) {
  GLContext* c = gl_get_context();
  for (int i = 0; i < n; i++) {
    // A name above INT_MAX reads as negative and matches nothing.
    GLTexture* t = find_texture(c, static_cast<int>(textures[i]));
    if (!t) continue;
    if (t == c->current_texture) glBindTexture(GL_TEXTURE_2D, 0);
    unlink_texture(c, t);
    // The bind above does not help when texture 0 itself goes, nor when it was only
    // compiled into a list (GL_COMPILE): the current texture must stay a live object.
    if (t == c->current_texture) c->current_texture = find_or_alloc_texture(c, 0);
    free_texture(t);
  }
}

void gl_free_all_textures(GLContext* c) {
  GLTexture** table = c->shared_state.texture_hash_table;
  if (table) {
    for (int i = 0; i < TEXTURE_HASH_TABLE_SIZE; i++) {
      GLTexture* t = table[i];
      while (t) {
        GLTexture* next = t->next;
        free_texture(t);
        t = next;
      }
      table[i] = nullptr;
    }
  }
  c->current_texture = nullptr;
}

void glopBindTexture(GLContext* c, GLParam* p) {
  const int target = p[1].i;
  const int texture = p[2].i;
  vx_assert(target == GL_TEXTURE_2D && texture >= 0);
  c->current_texture = find_or_alloc_texture(c, texture);
}

void glopTexImage2D(GLContext* c, GLParam* p) {
  const int target = p[1].i;
  const int level = p[2].i;
  const int components = p[3].i;
  int width = p[4].i;
  int height = p[5].i;
  const int border = p[6].i;
  const int format = p[7].i;
  const int type = p[8].i;
  unsigned char* pixels = static_cast<unsigned char*>(p[9].p);

  // An empty image has no pixel to sample: reject it with the other unusable shapes.
  if (target != GL_TEXTURE_2D || level != 0 || components != 3 || border != 0 ||
      format != GL_RGB || type != GL_UNSIGNED_BYTE || width < 1 || height < 1) {
    gl_fatal_error("glTexImage2D: combinaison of parameters not handled");
  }

  // Resize once, at load time, to the one size the fillers address. Without pixels the
  // image is black, so there is nothing to resize.
  unsigned char* source = pixels;
  unsigned char* temporary = nullptr;
  if (pixels && (width != TEXTURE_SIZE || height != TEXTURE_SIZE)) {
    temporary = static_cast<unsigned char*>(gl_malloc(TEXTURE_RGB_BYTES));
    if (!temporary) gl_fatal_error("glTexImage2D: unable to allocate the resize buffer");
    gl_resizeImageNoInterpolate(temporary, TEXTURE_SIZE, TEXTURE_SIZE, pixels, width, height);
    source = temporary;
  }
  width = TEXTURE_SIZE;
  height = TEXTURE_SIZE;

  GLImage* im = &c->current_texture->images[0];
  im->xsize = width;
  im->ysize = height;
  if (im->pixmap) gl_free(im->pixmap);
  im->pixmap = gl_malloc(TEXTURE_PIXMAP_BYTES);
  if (!im->pixmap) gl_fatal_error("glTexImage2D: unable to allocate the texture image");

  if (source) {
    gl_convertRGB_to_5R6G5B(static_cast<unsigned short*>(im->pixmap), source, width, height);
  } else {
    std::memset(im->pixmap, 0, TEXTURE_PIXMAP_BYTES);
  }
  if (temporary) gl_free(temporary);
}

void glopTexEnv(GLContext*, GLParam* p) {
  const int target = p[1].i;
  const int pname = p[2].i;
  const int param = p[3].i;
  // Decal is how the fillers always texture; nothing to store.
  if (target != GL_TEXTURE_ENV || pname != GL_TEXTURE_ENV_MODE || param != GL_DECAL) {
    gl_fatal_error("glTexEnv: unsupported option");
  }
}

void glopTexParameter(GLContext*, GLParam* p) {
  const int target = p[1].i;
  const int pname = p[2].i;
  const int param = p[3].i;
  // The fillers always repeat and always take the nearest texel: only a wrap mode other
  // than repeat is refused; filters and other parameters are accepted and ignored.
  if (target != GL_TEXTURE_2D) gl_fatal_error("glTexParameter: unsupported option");
  if ((pname == GL_TEXTURE_WRAP_S || pname == GL_TEXTURE_WRAP_T) && param != GL_REPEAT) {
    gl_fatal_error("glTexParameter: unsupported option");
  }
}

void glopPixelStore(GLContext*, GLParam* p) {
  const int pname = p[1].i;
  const int param = p[2].i;
  // Image rows are always read tightly packed.
  if (pname != GL_UNPACK_ALIGNMENT || param != 1) gl_fatal_error("glPixelStore: unsupported option");
}
