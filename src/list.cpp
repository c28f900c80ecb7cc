// Display lists: numbered chains of command blocks, compiled by glNewList/glEndList and
// replayed through the handlers by glCallList. Numbers run from 0 to 1023.
#include "zgl.h"

namespace {

GLList* find_list(GLContext* c, unsigned int list) {
  if (list >= static_cast<unsigned int>(MAX_DISPLAY_LISTS)) return nullptr;
  return c->shared_state.lists[list];
}

void free_list(GLContext* c, unsigned int list) {
  GLList* l = c->shared_state.lists[list];
  GLParamBuffer* b = l->first_op_buffer;
  while (b != nullptr) {
    GLParamBuffer* next = b->next;
    gl_free(b);
    b = next;
  }
  gl_free(l);
  c->shared_state.lists[list] = nullptr;
}

// An empty list holds only OP_EndList, which the first recorded command overwrites.
GLList* alloc_list(GLContext* c, unsigned int list) {
  auto* l = static_cast<GLList*>(gl_zalloc(sizeof(GLList)));
  auto* b = static_cast<GLParamBuffer*>(gl_zalloc(sizeof(GLParamBuffer)));
  if (l == nullptr || b == nullptr) gl_fatal_error("unable to allocate display list.");
  b->next = nullptr;
  b->ops[0].op = OP_EndList;
  l->first_op_buffer = b;
  c->shared_state.lists[list] = l;
  return l;
}

}  // namespace

void gl_free_all_lists(GLContext* c) {
  for (int i = 0; i < MAX_DISPLAY_LISTS; i++) {
    if (c->shared_state.lists[i] != nullptr) free_list(c, static_cast<unsigned int>(i));
  }
}

void glNewList(unsigned int list, int mode) {
  GLContext* c = gl_get_context();
  vx_assert(mode == GL_COMPILE || mode == GL_COMPILE_AND_EXECUTE);
  vx_assert(c->compile_flag == 0);
  vx_assert(list < MAX_DISPLAY_LISTS);

  if (find_list(c, list) != nullptr) free_list(c, list);
  GLList* l = alloc_list(c, list);
  c->current_op_buffer = l->first_op_buffer;
  c->current_op_buffer_index = 0;
  c->compile_flag = 1;
  c->exec_flag = mode == GL_COMPILE_AND_EXECUTE;
}

void glEndList() {
  GLContext* c = gl_get_context();
  vx_assert(c->compile_flag == 1);
  GLParam end[1] = {};
  end[0].op = OP_EndList;
  gl_compile_op(c, end);
  c->compile_flag = 0;
  c->exec_flag = 1;
}

int glIsList(unsigned int list) {
  GLContext* c = gl_get_context();
  return find_list(c, list) != nullptr;
}

// Reserves the first run of `range` free numbers, lowest first; 0 when there is none
// (0 is also a valid first number of a run).
unsigned int glGenLists(int range) {
  GLContext* c = gl_get_context();
  int count = 0;
  for (int list = 0; list < MAX_DISPLAY_LISTS; list++) {
    if (c->shared_state.lists[list] != nullptr) {
      count = 0;
      continue;
    }
    // Only a free number can complete a run, so a range below 1 never matches.
    if (++count == range) {
      const int first = list - range + 1;
      for (int i = first; i <= list; i++) alloc_list(c, static_cast<unsigned int>(i));
      return static_cast<unsigned int>(first);
    }
  }
  return 0;
}

// Replays a list through the handlers directly: replayed commands are neither printed
// nor recorded. A list called while it is being compiled stops where recording is; a
// chain of calls deeper than MAX_LIST_NESTING (a list calling itself) is cut there.
void glopCallList(GLContext* c, GLParam* p) {
  const unsigned int n = p[1].ui;
  GLList* l = find_list(c, n);
  if (l == nullptr) gl_fatal_error("list %d not defined", static_cast<int>(n));
  if (c->list_call_depth >= MAX_LIST_NESTING) return;

  c->list_call_depth++;
  // The unfinished end of the list being compiled, where a call of that list stops: the
  // next free cell, which lies between two commands. Replayed commands are not
  // recorded, so it stays where it is during the replay.
  const GLParam* const stop = c->compile_flag ? &c->current_op_buffer->ops[c->current_op_buffer_index] : nullptr;
  GLParam* cell = l->first_op_buffer->ops;
  for (;;) {
    if (cell == stop) break;
    const int op = cell->op;
    if (op == OP_EndList) break;
    if (op == OP_NextBuffer) {
      cell = static_cast<GLParamBuffer*>(cell[1].p)->ops;
      continue;
    }
    op_table_func[op](c, cell);
    cell += op_table_size[op];
  }
  c->list_call_depth--;
}

// Both codes are handled by the replay itself and never dispatched.
void glopEndList(GLContext*, GLParam*) { vx_assert(0); }
void glopNextBuffer(GLContext*, GLParam*) { vx_assert(0); }
