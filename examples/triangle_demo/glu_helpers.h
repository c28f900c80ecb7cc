/* Utility helpers on top of the gl* interface: a perspective projection, a unit
 * normal, a torus, and a cylinder, a disk and a sphere with a quadric handle that
 * holds no state. They only issue gl* calls; each shape issues its own glBegin/glEnd
 * pairs, so call it outside one. Shapes are always drawn filled, with normals and
 * texture coordinates (the torus has none). */
#ifndef VEXA_EXAMPLES_GLU_HELPERS_H
#define VEXA_EXAMPLES_GLU_HELPERS_H

#ifdef __cplusplus
extern "C" {
#endif

/* A quadric handle: opaque, never read by any helper. */
typedef struct Quadric Quadric;

/* glFrustum for a vertical field of view in degrees, centred on the view axis. */
void gluPerspective(double fovy, double aspect, double zNear, double zFar);

/* glNormal3f of (x, y, z) scaled to unit length; a vector shorter than 1e-5 (or
 * whose length is not a number) is issued as given. */
void unitNormal3f(float x, float y, float z);

/* A torus about the z axis, one quad strip per tube side. */
void torusStrips(float tube_radius, int tube_sides, float ring_radius, int ring_segments);

/* Returns a null handle; allocates nothing. */
Quadric* quadricCreate(void);

/* Does nothing: the shapes are always filled. */
void quadricDrawStyle(Quadric* quadric, int style);

/* Along the z axis from z = 0 (base radius) to z = height (top radius); one quad
 * strip per slice, starting on the positive y axis and turning towards negative x. */
void quadricCylinder(Quadric* quadric, double base, double top, double height, int slices,
                     int stacks);

/* In the plane z = 0, facing +z; one quad strip per loop, from the inner radius out. */
void quadricDisk(Quadric* quadric, double inner, double outer, int slices, int loops);

/* About the origin: a fan at each pole and one quad strip per stack between them. */
void quadricSphere(Quadric* quadric, float radius, int slices, int stacks);

#ifdef __cplusplus
}
#endif

#endif
