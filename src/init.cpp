// The rendering context: creation with every default, release, and the texture table.
#include "zgl.h"

// The one current context; every entry point reaches it through gl_get_context, so no command may
// run before glInit or after glClose.
GLContext* gl_ctx = nullptr;

GLContext* gl_get_context() {
  vx_assert(gl_ctx != NULL);
  return gl_ctx;
}

namespace {

// The context's own allocations: a failure ends the process with a clear message.
void* context_alloc(size_t size, const char* what) {
  // The size is narrowed to int for gl_zalloc; a null result ends the process, so callers never
  // check for null.
  void* p = gl_zalloc(static_cast<int>(size));
  if (p == nullptr) gl_fatal_error("unable to allocate %s.", what);
  return p;
}

// Every light starts disabled, which matches the empty enabled list set below;
// gl_enable_disable_light relies on the flag and the list agreeing.
void init_lights(GLContext* c) {
  for (GLLight& l : c->lights) {
    l.ambient = gl_V4_New(0, 0, 0, 1);
    l.diffuse = gl_V4_New(1, 1, 1, 1);
    l.specular = gl_V4_New(1, 1, 1, 1);
    l.position = gl_V4_New(0, 0, 1, 0);
    l.norm_position = gl_V3_New(0, 0, 1);
    l.spot_direction = gl_V3_New(0, 0, -1);
    l.norm_spot_direction = gl_V3_New(0, 0, -1);
    l.spot_exponent = 0;
    l.spot_cutoff = 180;
    l.attenuation = gl_V3_New(1, 0, 0);
    l.enabled = 0;
  }
  c->first_light = nullptr;
  c->ambient_light_model = gl_V4_New(0.2f, 0.2f, 0.2f, 1);
  c->local_light_model = 0;
  c->lighting_enabled = 0;
  c->light_model_two_side = 0;
}

void init_materials(GLContext* c) {
  for (GLMaterial& m : c->materials) {
    m.emission = gl_V4_New(0, 0, 0, 1);
    m.ambient = gl_V4_New(0.2f, 0.2f, 0.2f, 1);
    m.diffuse = gl_V4_New(0.8f, 0.8f, 0.8f, 1);
    m.specular = gl_V4_New(0, 0, 0, 1);
    m.shininess = 0;
  }
  c->current_color_material_mode = GL_FRONT_AND_BACK;
  c->current_color_material_type = GL_AMBIENT_AND_DIFFUSE;
  c->color_material_enabled = 0;
}

// Stack index 0 is model-view, 1 projection and 2 texture; matrix_mode 0 therefore selects
// model-view, the matrix glopLight reads through matrix_stack_ptr[0].
void init_matrix_stacks(GLContext* c) {
  c->matrix_mode = 0;
  c->matrix_stack_depth_max[0] = MAX_MODELVIEW_STACK_DEPTH;
  c->matrix_stack_depth_max[1] = MAX_PROJECTION_STACK_DEPTH;
  c->matrix_stack_depth_max[2] = MAX_TEXTURE_STACK_DEPTH;
  for (int i = 0; i < 3; i++) {
    c->matrix_stack[i] = static_cast<M4*>(
        context_alloc(sizeof(M4) * static_cast<size_t>(c->matrix_stack_depth_max[i]), "matrix stack"));
    c->matrix_stack_ptr[i] = c->matrix_stack[i];
  }
  // projection, texture, then model-view, as glMatrixMode + glLoadIdentity would
  gl_M4_Id(c->matrix_stack_ptr[1]);
  gl_M4_Id(c->matrix_stack_ptr[2]);
  // Model-view is loaded last, leaving it as the stack that was set most recently.
  gl_M4_Id(c->matrix_stack_ptr[0]);
  // Marks the combined model-projection product as stale, so it is rebuilt before first use.
  c->matrix_model_projection_updated = 1;
}

}  // namespace

// Texture 0 is created here so that glInitTextures can find it as the current texture; glInit must
// call this first.
void initSharedState(GLContext* c) {
  GLSharedState* s = &c->shared_state;
  s->lists = static_cast<GLList**>(
      context_alloc(sizeof(GLList*) * MAX_DISPLAY_LISTS, "display list table"));
  s->texture_hash_table = static_cast<GLTexture**>(
      context_alloc(sizeof(GLTexture*) * TEXTURE_HASH_TABLE_SIZE, "texture table"));
  alloc_texture(c, 0);
}

// Frees only the two tables; the lists and textures they point to must already be released, as
// glClose does before calling this.
void endSharedState(GLContext* c) {
  gl_free(c->shared_state.lists);
  gl_free(c->shared_state.texture_hash_table);
  c->shared_state.lists = nullptr;
  c->shared_state.texture_hash_table = nullptr;
}

void glInit(void* zbuffer1) {
  vx_assert(zbuffer1 != NULL);
  auto* c = static_cast<GLContext*>(context_alloc(sizeof(GLContext), "context"));
  // Set before the rest of the setup, so the context is current while its fields are still being
  // filled.
  gl_ctx = c;
  c->zb = static_cast<ZBuffer*>(zbuffer1);

  // Sixteen vertices to begin with; the first four also become the vertex slots below.
  c->vertex_max = 16;
  c->vertex = static_cast<GLVertex*>(
      context_alloc(sizeof(GLVertex) * static_cast<size_t>(c->vertex_max), "GLVertex array"));

  GLViewport* v = &c->viewport;
  v->xmin = 0;
  v->ymin = 0;
  // The viewport starts out covering the whole frame buffer.
  v->xsize = c->zb->xsize;
  v->ysize = c->zb->ysize;
  v->updated = 1;

  initSharedState(c);

  // At first commands only run: gl_add_op neither records nor prints them until compile_flag or
  // print_flag is set (glDebug sets print_flag).
  c->exec_flag = 1;
  c->compile_flag = 0;
  c->print_flag = 0;
  c->in_begin = 0;
  for (int i = 0; i < 4; i++) c->vertex_slot[i] = &c->vertex[i];

  init_lights(c);
  init_materials(c);
  glInitTextures(c);

  c->current_color = gl_V4_New(1, 1, 1, 1);
  // 0xFFFF per channel is the fixed-point form of the white current_color above.
  c->longcurrent_color[0] = 0xFFFF;
  c->longcurrent_color[1] = 0xFFFF;
  c->longcurrent_color[2] = 0xFFFF;
  c->current_normal = gl_V4_New(1, 0, 0, 0);
  c->current_edge_flag = 1;
  c->current_tex_coord = gl_V4_New(0, 0, 0, 1);

  c->polygon_mode_front = GL_FILL;
  c->polygon_mode_back = GL_FILL;
  c->current_front_face = 0;
  c->current_cull_face = GL_BACK;
  c->current_shade_model = GL_SMOOTH;
  c->cull_face_enabled = 0;

  c->clear_color = gl_V4_New(0, 0, 0, 0);
  c->clear_depth = 0;

  c->render_mode = GL_RENDER;
  c->select_buffer = nullptr;
  c->name_stack_size = 0;

  init_matrix_stacks(c);

  c->client_states = 0;
  c->offset_states = 0;
  c->gl_resize_viewport = nullptr;
  c->specbuf_first = nullptr;
  c->specbuf_used_counter = 0;
  c->specbuf_num_buffers = 0;
  c->depth_test = 0;
}

// Releases everything the context owns; the frame stays the application's.
void glClose() {
  // Lists and textures are freed while the shared tables still exist. Clearing gl_ctx makes any
  // later call fail the assertion.
  GLContext* c = gl_get_context();
  gl_free_all_lists(c);
  gl_free_all_textures(c);
  specbuf_free_all(c);
  for (M4* stack : c->matrix_stack) gl_free(stack);
  gl_free(c->vertex);
  endSharedState(c);
  gl_free(c);
  gl_ctx = nullptr;
}

// ---------------------------------------------------------------- texture table

// Name h lives in chain h mod 256; a negative name is in no chain.
GLTexture* find_texture(GLContext* c, int h) {
  // Needed because a negative h % 256 is negative in C++ and would index before the table.
  if (h < 0) return nullptr;
  for (GLTexture* t = c->shared_state.texture_hash_table[h % TEXTURE_HASH_TABLE_SIZE];
       t != nullptr; t = t->next) {
    if (t->handle == h) return t;
  }
  return nullptr;
}

// The newest object goes to the head of its chain; no search for an existing one.
GLTexture* alloc_texture(GLContext* c, int h) {
  // A second texture with the same name shadows the first, since find_texture returns the
  // head-most match. For example, name 300 goes to chain 44, ahead of name 44.
  vx_assert(h >= 0);
  auto* t = static_cast<GLTexture*>(context_alloc(sizeof(GLTexture), "texture"));
  GLTexture** head = &c->shared_state.texture_hash_table[h % TEXTURE_HASH_TABLE_SIZE];
  t->prev = nullptr;
  t->next = *head;
  if (*head != nullptr) (*head)->prev = t;
  *head = t;
  t->handle = h;
  return t;
}

void glInitTextures(GLContext* c) {
  c->texture_2d_enabled = 0;
  // Texture 0 always exists, because initSharedState creates it.
  c->current_texture = find_texture(c, 0);
}
