// The programming interface: each call encodes one command in a zero-filled array of
// exactly its cells on the stack and submits it. Nothing here reads the context.
#include <array>
#include <initializer_list>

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

// The common layout: integer cells first, then `count` float values; the cells after
// them stay float zeros.
template <int Op>
void submit_ints_floats(std::initializer_list<int> ints, const float* values, int count) {
  auto p = command<Op>();
  size_t cell = 1;
  for (int v : ints) p[cell++].i = v;
  for (int k = 0; k < count; k++) p[cell++].f = values[k];
  submit(p);
}

template <int Op>
void submit_ints(std::initializer_list<int> ints) {
  submit_ints_floats<Op>(ints, nullptr, 0);
}

template <int Op>
void submit_floats(std::initializer_list<float> floats) {
  submit_ints_floats<Op>({}, floats.begin(), static_cast<int>(floats.size()));
}

template <int Op>
void submit_unsigned(unsigned int value) {
  auto p = command<Op>();
  p[1].ui = value;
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

void glVertex4f(float x, float y, float z, float w) { submit_floats<OP_Vertex>({x, y, z, w}); }
void glVertex2f(float x, float y) { glVertex4f(x, y, 0, 1); }
void glVertex3f(float x, float y, float z) { glVertex4f(x, y, z, 1); }
void glVertex3fv(float* v) { glVertex4f(v[0], v[1], v[2], 1); }

void glNormal3f(float x, float y, float z) {
  submit_floats<OP_Normal>({x, y, z});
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
  submit_floats<OP_TexCoord>({s, t, r, q});
}
void glTexCoord2f(float s, float t) { glTexCoord4f(s, t, 0, 1); }
void glTexCoord2fv(float* v) { glTexCoord4f(v[0], v[1], 0, 1); }

void glEdgeFlag(int flag) { submit_ints<OP_EdgeFlag>({flag}); }

// ---------------------------------------------------------------- state

void glShadeModel(int mode) {
  vx_assert(mode == GL_FLAT || mode == GL_SMOOTH);
  submit_ints<OP_ShadeModel>({mode});
}

void glCullFace(int mode) {
  vx_assert(mode == GL_BACK || mode == GL_FRONT || mode == GL_FRONT_AND_BACK);
  submit_ints<OP_CullFace>({mode});
}

void glFrontFace(int mode) {
  vx_assert(mode == GL_CCW || mode == GL_CW);
  submit_ints<OP_FrontFace>({mode == GL_CW ? 1 : 0});
}

void glPolygonMode(int face, int mode) {
  vx_assert(face == GL_BACK || face == GL_FRONT || face == GL_FRONT_AND_BACK);
  vx_assert(mode == GL_POINT || mode == GL_LINE || mode==GL_FILL);
  submit_ints<OP_PolygonMode>({face, mode});
}

void glEnable(int cap) { submit_ints<OP_EnableDisable>({cap, 1}); }
void glDisable(int cap) { submit_ints<OP_EnableDisable>({cap, 0}); }

void glHint(int target, int mode) {
  submit_ints<OP_Hint>({target, mode});
}

// Polygon offset has no effect on drawing, so nothing is submitted.
void glPolygonOffset(GLfloat, GLfloat) {}

// Commands run as they are submitted: there is no queue to flush.
void glFlush() {}

// ---------------------------------------------------------------- primitives

void glBegin(int mode) { submit_ints<OP_Begin>({mode}); }
void glEnd() { submit_ints<OP_End>({}); }

// ---------------------------------------------------------------- matrices

void glMatrixMode(int mode) { submit_ints<OP_MatrixMode>({mode}); }
void glLoadMatrixf(const float* m) { submit_ints_floats<OP_LoadMatrix>({}, m, 16); }
void glLoadIdentity() { submit_ints<OP_LoadIdentity>({}); }
void glMultMatrixf(const float* m) { submit_ints_floats<OP_MultMatrix>({}, m, 16); }
void glPushMatrix() { submit_ints<OP_PushMatrix>({}); }
void glPopMatrix() { submit_ints<OP_PopMatrix>({}); }

void glRotatef(float angle, float x, float y, float z) {
  submit_floats<OP_Rotate>({angle, x, y, z});
}

void glTranslatef(float x, float y, float z) {
  submit_floats<OP_Translate>({x, y, z});
}

void glScalef(float x, float y, float z) {
  submit_floats<OP_Scale>({x, y, z});
}

void glViewport(int x, int y, int width, int height) {
  submit_ints<OP_Viewport>({x, y, width, height});
}

void glFrustum(double left, double right, double bottom, double top, double near_val,
               double far_val) {
  // each value narrowed to the nearest float
  submit_floats<OP_Frustum>({static_cast<float>(left), static_cast<float>(right),
                             static_cast<float>(bottom), static_cast<float>(top),
                             static_cast<float>(near_val), static_cast<float>(far_val)});
}

// ---------------------------------------------------------------- lighting

// Shininess has one value (v may point at a single float); the others have four.
void glMaterialfv(int mode, int type, float* v) {
  vx_assert(mode == GL_FRONT || mode == GL_BACK || mode==GL_FRONT_AND_BACK);
  submit_ints_floats<OP_Material>({mode, type}, v, type == GL_SHININESS ? 1 : 4);
}

void glMaterialf(int mode, int type, float v) {
  submit_ints_floats<OP_Material>({mode, type}, &v, 1);
}

void glColorMaterial(int mode, int type) {
  submit_ints<OP_ColorMaterial>({mode, type});
}

void glLightfv(int light, int type, float* v) {
  submit_ints_floats<OP_Light>({light, type}, v, light_value_count(type));
}

void glLightf(int light, int type, float v) {
  submit_ints_floats<OP_Light>({light, type}, &v, 1);
}

void glLightModeli(int pname, int param) {
  const float value = static_cast<float>(param);
  submit_ints_floats<OP_LightModel>({pname}, &value, 1);
}

void glLightModelfv(int pname, float* param) {
  submit_ints_floats<OP_LightModel>({pname}, param, light_model_value_count(pname));
}

// ---------------------------------------------------------------- clearing

void glClear(int mask) { submit_ints<OP_Clear>({mask}); }
void glClearColor(float r, float g, float b, float a) {
  submit_floats<OP_ClearColor>({r, g, b, a});
}
void glClearDepth(double depth) {
  submit_floats<OP_ClearDepth>({static_cast<float>(depth)});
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
  submit_ints<OP_BindTexture>({target, texture});
}

void glTexEnvi(int target, int pname, int param) {
  submit_ints<OP_TexEnv>({target, pname, param})  /* four float zeros follow */;
}
void glTexParameteri(int target, int pname, int param) {
  submit_ints<OP_TexParameter>({target, pname, param})  /* four float zeros follow */;
}

void glPixelStorei(int pname, int param) {
  submit_ints<OP_PixelStore>({pname, param});
}

// ---------------------------------------------------------------- selection names

void glInitNames() { submit_ints<OP_InitNames>({}); }
void glPushName(unsigned int name) {
  submit_unsigned<OP_PushName>(name);
}
void glPopName() { submit_ints<OP_PopName>({}); }
void glLoadName(unsigned int name) {
  submit_unsigned<OP_LoadName>(name);
}

// ---------------------------------------------------------------- display lists

void glCallList(unsigned int list) {
  submit_unsigned<OP_CallList>(list);
}
