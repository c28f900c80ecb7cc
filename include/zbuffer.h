/* The frame: a 16-bit 5-6-5 colour buffer with a 16-bit depth buffer, its copy-out to
 * display memory, and the rasterizers that draw screen-space points into it. */
#ifndef VEXA_ZBUFFER_H
#define VEXA_ZBUFFER_H

#ifdef __cplusplus
extern "C" {
#endif

/* Output modes of the frame copy. Modes 3 and 4 need a width that is a multiple of 4. */
#define ZB_PIXEL_565 1   /* 16-bit pixels as they are */
#define ZB_PIXEL_XRGB32 3 /* one 32-bit word 0x00RRGGBB per pixel */
#define ZB_PIXEL_RGB24 4  /* 24 bits per pixel, four pixels in three words */

/* Red in bits 15-11, green in 10-5, blue in 4-0. */
typedef unsigned short PIXEL;

/* A screen-space vertex.
 *   x, y: pixel column and row, no fraction bits.
 *   z:    depth with 14 fraction bits, read as unsigned; depth is z >> 14, larger is nearer.
 *   s:    texture column in bits 14-21; t: texture row in bits 22-29.
 *   r, g, b: 0..65535; the top 5, 6 and 5 bits form the pixel.
 *   sz, tz: s*z and t*z, filled in by the perspective texture filler. */
typedef struct {
  int x, y, z;
  int s, t;
  int r, g, b;
  float sz, tz;
} ZBufferPoint;

typedef struct {
  int xsize, ysize;
  int linesize;            /* bytes between the starts of two pixel rows */
  int mode;                /* output mode of the frame copy */
  unsigned short* zbuf;    /* xsize * ysize depths, larger is nearer */
  PIXEL* pbuf;             /* ysize rows of linesize bytes */
  int frame_buffer_allocated; /* 1 when pbuf belongs to the frame */
  int nb_colors;           /* palette fields: always 0 / unused */
  unsigned char* dctable;
  int* ctable;
  PIXEL* current_texture;  /* 256 x 256 texels, row after row, or NULL */
} ZBuffer;

/* frame */
/* NULL, with nothing allocated, for a mode other than 1, 3 or 4, a size below 0 or above
 * 32767, or a failed allocation. A NULL frame_buffer makes the frame allocate its own. */
ZBuffer* ZB_open(int xsize, int ysize, int mode, int nb_colors, unsigned char* color_indexes,
                 int* color_table, void* frame_buffer);
void ZB_close(ZBuffer* zb);
/* Width rounded down to a multiple of 4; a size out of range or a failed allocation
 * leaves an empty 0 x 0 frame. */
void ZB_resize(ZBuffer* zb, void* frame_buffer, int xsize, int ysize);
void ZB_clear(ZBuffer* zb, int clear_z, int z, int clear_color, int r, int g, int b);
/* linesize: the destination's pixels per line times two, whatever its depth. */
void ZB_copyFrameBuffer(ZBuffer* zb, void* buf, int linesize);
void ZB_copyBufferFixedPitch(ZBuffer* zb, void* buf);

void memset_s(void* adr, int val, int count);
void memset_l(void* adr, int val, int count);
void memset_RGB24(void* adr, int r, int v, int b, long count);

/* allocation: every byte of the renderer comes from here */
void* gl_malloc(int size);
void* gl_zalloc(int size);
void gl_free(void* p);

/* triangles */
typedef void (*ZB_fillTriangleFunc)(ZBuffer*, ZBufferPoint*, ZBufferPoint*, ZBufferPoint*);

void ZB_setTexture(ZBuffer* zb, PIXEL* texture);
void ZB_fillTriangleFlat(ZBuffer* zb, ZBufferPoint* p0, ZBufferPoint* p1, ZBufferPoint* p2);
void ZB_fillTriangleSmooth(ZBuffer* zb, ZBufferPoint* p0, ZBufferPoint* p1, ZBufferPoint* p2);
void ZB_fillTriangleMapping(ZBuffer* zb, ZBufferPoint* p0, ZBufferPoint* p1, ZBufferPoint* p2);
void ZB_fillTriangleMappingPerspective(ZBuffer* zb, ZBufferPoint* p0, ZBufferPoint* p1,
                                       ZBufferPoint* p2);

/* points and lines */
void ZB_plot(ZBuffer* zb, ZBufferPoint* p);
void ZB_line_z(ZBuffer* zb, ZBufferPoint* p1, ZBufferPoint* p2);
void ZB_line(ZBuffer* zb, ZBufferPoint* p1, ZBufferPoint* p2);

#ifdef __cplusplus
}
#endif

#endif
