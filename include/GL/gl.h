/* Vexa's programming interface: the OpenGL 1.1 subset that the renderer implements.
 * Token values are those of OpenGL 1.1, with the _EXT aliases; see the notes below
 * for the few places where Vexa's behaviour differs from OpenGL's. */
#ifndef VEXA_GL_H
#define VEXA_GL_H
/* Keep a system GL header from being read after this one. */
#ifndef __gl_h_
#define __gl_h_
#endif
#ifndef __GL_H__
#define __GL_H__
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned int GLenum;
typedef unsigned char GLboolean;
typedef unsigned int GLbitfield;
typedef void GLvoid;
typedef signed char GLbyte;
typedef short GLshort;
typedef int GLint;
typedef unsigned char GLubyte;
typedef unsigned short GLushort;
typedef unsigned int GLuint;
typedef int GLsizei;
typedef float GLfloat;
typedef float GLclampf;
typedef double GLdouble;
typedef double GLclampd;

#define GL_VERSION_1_1 1

#include "gl_tokens.h"

/* --- renderer life --- */
void glInit(void* zbuffer);  /* zbuffer: a frame opened with ZB_open */
void glClose(void);
void glDebug(int mode);      /* non-zero: print every submitted command on stderr */

/* --- primitives and vertex attributes --- */
void glBegin(int mode);
void glEnd(void);
void glVertex2f(float x, float y);
void glVertex3f(float x, float y, float z);
void glVertex4f(float x, float y, float z, float w);
void glVertex3fv(float* v);
void glNormal3f(float x, float y, float z);
void glNormal3fv(float* v);
void glColor3f(float r, float g, float b);
void glColor4f(float r, float g, float b, float a);
void glColor3fv(float* v);
void glColor4fv(float* v);
void glTexCoord2f(float s, float t);
void glTexCoord4f(float s, float t, float r, float q);
void glTexCoord2fv(float* v);
void glEdgeFlag(int flag);

/* --- state --- */
void glShadeModel(int mode);
void glCullFace(int mode);
void glFrontFace(int mode);
void glPolygonMode(int face, int mode);
void glEnable(int code);
void glDisable(int code);
void glHint(int target, int mode);
void glPolygonOffset(GLfloat factor, GLfloat units);
void glFlush(void);

/* --- matrices --- */
void glMatrixMode(int mode);
void glLoadMatrixf(const float* m); /* 16 values, column after column */
void glLoadIdentity(void);
void glMultMatrixf(const float* m); /* 16 values, column after column */
void glPushMatrix(void);
void glPopMatrix(void);
void glRotatef(float angle, float x, float y, float z);
void glTranslatef(float x, float y, float z);
void glScalef(float x, float y, float z);
void glViewport(int x, int y, int width, int height);
void glFrustum(double left, double right, double bottom, double top, double near_val,
               double far_val);

/* --- lighting (all 16 lights are diffuse and specular white by default;
 *     the spot direction is used as given, not transformed) --- */
void glMaterialfv(int mode, int type, float* v);
void glMaterialf(int mode, int type, float v);
void glColorMaterial(int mode, int type);
void glLightfv(int light, int type, float* v);
void glLightf(int light, int type, float v);
void glLightModeli(int pname, int param);
void glLightModelfv(int pname, float* param);

/* --- clearing --- */
void glClear(int mask);
void glClearColor(float r, float g, float b, float a);
void glClearDepth(double depth);

/* --- display lists: numbers 0 to 1023, and 0 is an ordinary list --- */
unsigned int glGenLists(int range);
int glIsList(unsigned int list);
void glNewList(unsigned int list, int mode);
void glEndList(void);
void glCallList(unsigned int list);

/* --- textures: one 256 x 256 RGB texture kind, nearest texel, repeated --- */
void glGenTextures(int n, unsigned int* textures);
void glDeleteTextures(int n, const unsigned int* textures);
void glBindTexture(int target, int texture);
void glTexImage2D(int target, int level, int components, int width, int height, int border,
                  int format, int type, void* pixels);
void glTexEnvi(int target, int pname, int param);
void glTexParameteri(int target, int pname, int param);
void glPixelStorei(int pname, int param);

/* --- selection --- */
int glRenderMode(int mode);
void glSelectBuffer(int size, unsigned int* buf);
void glInitNames(void);
void glPushName(unsigned int name);
void glPopName(void);
void glLoadName(unsigned int name);

/* --- client vertex arrays: only GL_FLOAT data, and the stride is the gap between two
 *     elements counted in floats (0 for tightly packed), not OpenGL's byte stride --- */
void glArrayElement(GLint i);
void glEnableClientState(GLenum array);
void glDisableClientState(GLenum array);
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void glNormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer);
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);

#ifdef __cplusplus
}
#endif

#endif
