// The programming interface: each call encodes one command in a zero-filled array of
// exactly its cells on the stack and submits it. Nothing here reads the context.
#include <array>

#include "zgl.h"

namespace {

// A command of operation Op: exactly its cells, zero-filled (float zeros, and no stray
// bits in cells wider than their value), with the code in cell 0.
template <int Op>
auto command() {
  std::array<GLParam, op_table_size[Op]> p{};
  p[0].op = Op;
  return p;
}

template <size_t N>
void submit(std::array<GLParam, N>& p) {
  gl_add_op(p.data());
}

template <int Op>
void submit_float_command(float a, float b, float c, float d) {
  auto p = command<Op>();
  p[1].f = a;
  p[2].f = b;
  p[3].f = c;
  p[4].f = d;
  submit(p);
}

template <int Op>
void submit_int_command(int value) {
  auto p = command<Op>();
  p[1].i = value;
  submit(p);
}

template <int Op>
void submit_empty_command() {
  auto p = command<Op>();
  submit(p);
}

template <int Op>
void submit_matrix(const float* m) {
  auto p = command<Op>();
  for (int i = 0; i < 16; i++) p[i + 1].f = m[i];
  submit(p);
}

// Light and light-model parameters carry four value cells; read only as many values as
// the parameter has, so a caller's one- or three-value array is never overrun.
int light_value_count(int type) {
  switch (type) {
    case GL_SPOT_EXPONENT:
    case GL_SPOT_CUTOFF:
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
      return 1;
    case GL_SPOT_DIRECTION:
      return 3;
    default:
      return 4;
  }
}

int light_model_value_count(int pname) {
  return pname == GL_LIGHT_MODEL_LOCAL_VIEWER || pname == GL_LIGHT_MODEL_TWO_SIDE ? 1 : 4;
}

}  // namespace

// ---------------------------------------------------------------- vertex attributes

void glVertex4f(float x, float y, float z, float w) { submit_float_command<OP_Vertex>(x, y, z, w); }
void glVertex2f(float x, float y) { glVertex4f(x, y, 0, 1); }
void glVertex3f(float x, float y, float z) { glVertex4f(x, y, z, 1); }
void glVertex3fv(float* v) { glVertex4f(v[0], v[1], v[2], 1); }

void glNormal3f(float x, float y, float z) {
  auto p = command<OP_Normal>();
  p[1].f = x;
  p[2].f = y;
  p[3].f = z;
  submit(p);
}
void glNormal3fv(float* v) { glNormal3f(v[0], v[1], v[2]); }

// The colour also travels in the rasterizer's fixed point, converted once here.
void glColor4f(float r, float g, float b, float a) {
  auto p = command<OP_Color>();
  p[1].f = r;
  p[2].f = g;
  p[3].f = b;
  p[4].f = a;
  p[5].ui = gl_color_fixed_rb(r);
  p[6].ui = gl_color_fixed_g(g);
  p[7].ui = gl_color_fixed_rb(b);
  submit(p);
}
void glColor4fv(float* v) { glColor4f(v[0], v[1], v[2], v[3]); }
void glColor3f(float r, float g, float b) { glColor4f(r, g, b, 1); }
void glColor3fv(float* v) { glColor4f(v[0], v[1], v[2], 1); }

void glTexCoord4f(float s, float t, float r, float q) {
  submit_float_command<OP_TexCoord>(s, t, r, q);
}
void glTexCoord2f(float s, float t) { glTexCoord4f(s, t, 0, 1); }
void glTexCoord2fv(float* v) { glTexCoord4f(v[0], v[1], 0, 1); }

void glEdgeFlag(int flag) { submit_int_command<OP_EdgeFlag>(flag); }

// ---------------------------------------------------------------- state

void glShadeModel(int mode) {
  vx_assert(mode == GL_FLAT || mode == GL_SMOOTH);
  submit_int_command<OP_ShadeModel>(mode);
}

void glCullFace(int mode) {
  vx_assert(mode == GL_BACK || mode == GL_FRONT || mode == GL_FRONT_AND_BACK);
  submit_int_command<OP_CullFace>(mode);
}

void glFrontFace(int mode) {
  vx_assert(mode == GL_CCW || mode == GL_CW);
  submit_int_command<OP_FrontFace>(mode == GL_CW ? 1 : 0);
}

void glPolygonMode(int face, int mode) {
  vx_assert(face == GL_BACK || face == GL_FRONT || face == GL_FRONT_AND_BACK);
  vx_assert(mode == GL_POINT || mode == GL_LINE || mode==GL_FILL);
  auto p = command<OP_PolygonMode>();
  p[1].i = face;
  p[2].i = mode;
  submit(p);
}

static void enable_disable(int cap, int value) {
  auto p = command<OP_EnableDisable>();
  p[1].i = cap;
  p[2].i = value;
  submit(p);
}
void glEnable(int cap) { enable_disable(cap, 1); }
void glDisable(int cap) { enable_disable(cap, 0); }

void glHint(int target, int mode) {
  auto p = command<OP_Hint>();
  p[1].i = target;
  p[2].i = mode;
  submit(p);
}

// Polygon offset has no effect on drawing, so nothing is submitted.
void glPolygonOffset(GLfloat, GLfloat) {}

// Commands run as they are submitted: there is no queue to flush.
void glFlush() {}

// ---------------------------------------------------------------- primitives

void glBegin(int mode) { submit_int_command<OP_Begin>(mode); }
void glEnd() { submit_empty_command<OP_End>(); }

// ---------------------------------------------------------------- matrices

void glMatrixMode(int mode) { submit_int_command<OP_MatrixMode>(mode); }
void glLoadMatrixf(const float* m) { submit_matrix<OP_LoadMatrix>(m); }
void glLoadIdentity() { submit_empty_command<OP_LoadIdentity>(); }
void glMultMatrixf(const float* m) { submit_matrix<OP_MultMatrix>(m); }
void glPushMatrix() { submit_empty_command<OP_PushMatrix>(); }
void glPopMatrix() { submit_empty_command<OP_PopMatrix>(); }

void glRotatef(float angle, float x, float y, float z) {
  submit_float_command<OP_Rotate>(angle, x, y, z);
}

void glTranslatef(float x, float y, float z) {
  auto p = command<OP_Translate>();
  p[1].f = x;
  p[2].f = y;
  p[3].f = z;
  submit(p);
}

void glScalef(float x, float y, float z) {
  auto p = command<OP_Scale>();
  p[1].f = x;
  p[2].f = y;
  p[3].f = z;
  submit(p);
}

void glViewport(int x, int y, int width, int height) {
  auto p = command<OP_Viewport>();
  p[1].i = x;
  p[2].i = y;
  p[3].i = width;
  p[4].i = height;
  submit(p);
}

void glFrustum(double left, double right, double bottom, double top, double near_val,
               double far_val) {
  auto p = command<OP_Frustum>();
  p[1].f = static_cast<float>(left);
  p[2].f = static_cast<float>(right);
  p[3].f = static_cast<float>(bottom);
  p[4].f = static_cast<float>(top);
  p[5].f = static_cast<float>(near_val);
  p[6].f = static_cast<float>(far_val);
  submit(p);
}

// ---------------------------------------------------------------- lighting

// Shininess has one value (v may point at a single float); the others have four.
void glMaterialfv(int mode, int type, float* v) {
  vx_assert(mode == GL_FRONT || mode == GL_BACK || mode==GL_FRONT_AND_BACK);
  auto p = command<OP_Material>();
  p[1].i = mode;
  p[2].i = type;
  const int count = type == GL_SHININESS ? 1 : 4;
  for (int i = 0; i < count; i++) p[3 + i].f = v[i];
  submit(p);
}

void glMaterialf(int mode, int type, float v) {
  auto p = command<OP_Material>();
  p[1].i = mode;
  p[2].i = type;
  p[3].f = v;
  submit(p);
}

void glColorMaterial(int mode, int type) {
  auto p = command<OP_ColorMaterial>();
  p[1].i = mode;
  p[2].i = type;
  submit(p);
}

void glLightfv(int light, int type, float* v) {
  auto p = command<OP_Light>();
  p[1].i = light;
  p[2].i = type;
  const int count = light_value_count(type);
  for (int i = 0; i < count; i++) p[3 + i].f = v[i];
  submit(p);
}

void glLightf(int light, int type, float v) {
  auto p = command<OP_Light>();
  p[1].i = light;
  p[2].i = type;
  p[3].f = v;
  submit(p);
}

void glLightModeli(int pname, int param) {
  auto p = command<OP_LightModel>();
  p[1].i = pname;
  p[2].f = static_cast<float>(param);
  submit(p);
}

void glLightModelfv(int pname, float* param) {
  auto p = command<OP_LightModel>();
  p[1].i = pname;
  const int count = light_model_value_count(pname);
  for (int i = 0; i < count; i++) p[2 + i].f = param[i];
  submit(p);
}

// ---------------------------------------------------------------- clearing

void glClear(int mask) { submit_int_command<OP_Clear>(mask); }
void glClearColor(float r, float g, float b, float a) {
  submit_float_command<OP_ClearColor>(r, g, b, a);
}
void glClearDepth(double depth) {
  auto p = command<OP_ClearDepth>();
  p[1].f = static_cast<float>(depth);
  submit(p);
}

// ---------------------------------------------------------------- textures

// The pixels are not copied: a compiled command reads them when its list is called.
void glTexImage2D(int target, int level, int components, int width, int height, int border,
                  int format, int type, void* pixels) {
  auto p = command<OP_TexImage2D>();
  p[1].i = target;
  p[2].i = level;
  p[3].i = components;
  p[4].i = width;
  p[5].i = height;
  p[6].i = border;
  p[7].i = format;
  p[8].i = type;
  p[9].p = pixels;
  submit(p);
}

void glBindTexture(int target, int texture) {
  auto p = command<OP_BindTexture>();
  p[1].i = target;
  p[2].i = texture;
  submit(p);
}

template <int Op>
static void texture_setting(int target, int pname, int param) {
  auto p = command<Op>();  // cells 4 to 7 stay float zeros
  p[1].i = target;
  p[2].i = pname;
  p[3].i = param;
  submit(p);
}
void glTexEnvi(int target, int pname, int param) {
  texture_setting<OP_TexEnv>(target, pname, param);
}
void glTexParameteri(int target, int pname, int param) {
  texture_setting<OP_TexParameter>(target, pname, param);
}

void glPixelStorei(int pname, int param) {
  auto p = command<OP_PixelStore>();
  p[1].i = pname;
  p[2].i = param;
  submit(p);
}

// ---------------------------------------------------------------- selection names

void glInitNames() { submit_empty_command<OP_InitNames>(); }
void glPushName(unsigned int name) {
  auto p = command<OP_PushName>();
  p[1].ui = name;
  submit(p);
}
void glPopName() { submit_empty_command<OP_PopName>(); }
void glLoadName(unsigned int name) {
  auto p = command<OP_LoadName>();
  p[1].ui = name;
  submit(p);
}

// ---------------------------------------------------------------- display lists

void glCallList(unsigned int list) {
  auto p = command<OP_CallList>();
  p[1].ui = list;
  submit(p);
}
