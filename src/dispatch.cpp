// The command stream: the tables indexed by operation code, the dispatcher that
// executes, records and prints each submitted command, and the debug printer.
#include <cstdint>
#include <cstring>

#include "zgl.h"

constexpr GLOpFunc op_table_func[OP_COUNT] = {
    glopColor,
    glopTexCoord,
    glopEdgeFlag,
    glopNormal,
    glopBegin,
    glopVertex,
    glopEnd,
    glopEnableDisable,
    glopMatrixMode,
    glopLoadMatrix,
    glopLoadIdentity,
    glopMultMatrix,
    glopPushMatrix,
    glopPopMatrix,
    glopRotate,
    glopTranslate,
    glopScale,
    glopViewport,
    glopFrustum,
    glopMaterial,
    glopColorMaterial,
    glopLight,
    glopLightModel,
    glopClear,
    glopClearColor,
    glopClearDepth,
    glopInitNames,
    glopPushName,
    glopPopName,
    glopLoadName,
    glopTexImage2D,
    glopBindTexture,
    glopTexEnv,
    glopTexParameter,
    glopPixelStore,
    glopShadeModel,
    glopCullFace,
    glopFrontFace,
    glopPolygonMode,
    glopCallList,
    glopHint,
    glopEndList,
    glopNextBuffer,
    glopArrayElement,
    glopEnableClientState,
    glopDisableClientState,
    glopVertexPointer,
    glopColorPointer,
    glopNormalPointer,
    glopTexCoordPointer,
    glopPolygonOffset,
};

// One conversion per argument cell: %f prints the float, %d, %C and %p the integer.
constexpr const char* op_table_str[OP_COUNT] = {
    "glColor \"%f %f %f %f %d %d %d\"",
    "glTexCoord \"%f %f %f %f\"",
    "glEdgeFlag \"%d\"",
    "glNormal \"%f %f %f\"",
    "glBegin \"%C\"",
    "glVertex \"%f %f %f %f\"",
    "glEnd \"\"",
    "glEnableDisable \"%C %d\"",
    "glMatrixMode \"%C\"",
    "glLoadMatrix \"\"",
    "glLoadIdentity \"\"",
    "glMultMatrix \"\"",
    "glPushMatrix \"\"",
    "glPopMatrix \"\"",
    "glRotate \"%f %f %f %f\"",
    "glTranslate \"%f %f %f\"",
    "glScale \"%f %f %f\"",
    "glViewport \"%d %d %d %d\"",
    "glFrustum \"%f %f %f %f %f %f\"",
    "glMaterial \"%C %C %f %f %f %f\"",
    "glColorMaterial \"%C %C\"",
    "glLight \"%C %C %f %f %f %f\"",
    "glLightModel \"%C %f %f %f %f\"",
    "glClear \"%d\"",
    "glClearColor \"%f %f %f %f\"",
    "glClearDepth \"%f\"",
    "glInitNames \"\"",
    "glPushName \"%d\"",
    "glPopName \"\"",
    "glLoadName \"%d\"",
    "glTexImage2D \"%d %d %d %d %d %d %d %d %d\"",
    "glBindTexture \"%C %d\"",
    "glTexEnv \"%C %C %C %f %f %f %f\"",
    "glTexParameter \"%C %C %C %f %f %f %f\"",
    "glPixelStore \"%C %C\"",
    "glShadeModel \"%C\"",
    "glCullFace \"%C\"",
    "glFrontFace \"%C\"",
    "glPolygonMode \"%C %C\"",
    "glCallList \"%d\"",
    "glHint \"%C %C\"",
    "glEndList \"\"",
    "glNextBuffer \"%p\"",
    "glArrayElement \"%d\"",
    "glEnableClientState \"%C\"",
    "glDisableClientState \"%C\"",
    "glVertexPointer \"%d %C %d %p\"",
    "glColorPointer \"%d %C %d %p\"",
    "glNormalPointer \"%C %d %p\"",
    "glTexCoordPointer \"%d %C %d %p\"",
    "glPolygonOffset \"%f %f\"",
};

namespace {

// A pattern never holds more conversions than its command has argument cells.
constexpr bool patterns_fit_sizes() {
  for (int op = 0; op < OP_COUNT; op++) {
    int conversions = 0;
    for (const char* s = op_table_str[op]; *s != '\0'; s++) {
      if (*s == '%') {
        conversions++;
        s++;
      }
    }
    if (conversions > op_table_size[op] - 1) return false;
  }
  return true;
}
static_assert(patterns_fit_sizes());

// Commands fill at most 510 cells of a block, leaving two for the link to the next.
constexpr int OP_BUFFER_USABLE = OP_BUFFER_MAX_SIZE - 2;

// Cells are zero-filled before use, so reading their low bytes as an int is defined.
int cell_int(const GLParam& cell) {
  int v;
  std::memcpy(&v, &cell, sizeof v);
  return v;
}

// A pointer cell prints its whole pointer-wide value.
long long cell_pointer_value(const GLParam& cell) {
  std::intptr_t v;
  std::memcpy(&v, &cell, sizeof v);
  return static_cast<long long>(v);
}

}  // namespace

void gl_add_op(GLParam* p) {
  GLContext* c = gl_get_context();
  const int op = p[0].op;
  if (c->exec_flag) op_table_func[op](c, p);
  if (c->compile_flag) gl_compile_op(c, p);
  if (c->print_flag) gl_print_op(stderr, p);
}

void gl_compile_op(GLContext* c, GLParam* p) {
  const int n = op_table_size[p[0].op];
  int i = c->current_op_buffer_index;
  GLParamBuffer* b = c->current_op_buffer;
  if (i + n > OP_BUFFER_USABLE) {
    auto* next = static_cast<GLParamBuffer*>(gl_zalloc(sizeof(GLParamBuffer)));
    if (next == nullptr) gl_fatal_error("unable to allocate display list buffer.");
    next->next = nullptr;
    b->next = next;
    b->ops[i].op = OP_NextBuffer;
    b->ops[i + 1].p = next;
    c->current_op_buffer = next;
    b = next;
    i = 0;
  }
  std::memcpy(&b->ops[i], p, sizeof(GLParam) * static_cast<size_t>(n));
  c->current_op_buffer_index = i + n;
}

void gl_print_op(FILE* f, GLParam* p) {
  const char* s = op_table_str[p[0].op];
  const GLParam* cell = p + 1;
  for (; *s != '\0'; s++) {
    if (*s != '%') {
      std::fputc(*s, f);
      continue;
    }
    s++;
    switch (*s) {
      case 'f':
        std::fprintf(f, "%g", static_cast<double>(cell->f));
        break;
      case 'p':
        std::fprintf(f, "%lld", cell_pointer_value(*cell));
        break;
      default:  // d and C: enumerations, unsigned values, integers
        std::fprintf(f, "%d", cell_int(*cell));
        break;
    }
    cell++;
  }
  std::fputc('\n', f);
}

void glDebug(int mode) { gl_get_context()->print_flag = mode; }
