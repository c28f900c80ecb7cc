// Pictures of random scenes pinned by checksum, for the paths that the gears scene does
// not take: positional lights, spots, a local viewer, two-sided lighting, specular
// materials, colour material, normals of every length, textures and texture matrices,
// flat and smooth shading, lines and points, culling either face, polygon line and
// point modes, selection, every primitive type, vertices outside the view volume and
// across the near plane (the clippers), non-finite coordinates, and state changed inside
// a primitive. Each scene is drawn from a seeded generator of its own; its frame (pixels
// and depths) and, when selecting, its hit records are hashed.
//
// The checksums were made by the renderer as it was before its speed-ups; they hold on
// x86-64 Linux and on 32-bit ARM with soft float under qemu, so a speed-up that changes
// one pixel, on either, fails here. On a mismatch the test names the group of scenes;
// VEXA_SCENE_HASHES=1 prints every scene's own checksum, to find the scene.
//
// Not on Windows: these scenes turn by any angle and light with spots and specular
// powers, whose cosines, sines and powers the renderer takes from the C library, and
// the Windows one differs in the last place for some of them (the renderer before its
// speed-ups gives the same Windows pictures as after).
#include <gtest/gtest.h>

#include <zbuffer.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include <GL/gl.h>

#include "gears.h"
#include "gears_frame.h"

namespace {

// FNV-1a, 64 bits.
struct Hash {
  std::uint64_t h = 0xcbf29ce484222325u;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; i++) {
      h ^= b[i];
      h *= 0x100000001b3u;
    }
  }
  void frame(const ZBuffer* zb) {
    bytes(zb->zbuf, static_cast<size_t>(zb->xsize) * static_cast<size_t>(zb->ysize) * 2);
    for (int y = 0; y < zb->ysize; y++)
      bytes(reinterpret_cast<const unsigned char*>(zb->pbuf) + static_cast<size_t>(y) * static_cast<size_t>(zb->linesize),
            static_cast<size_t>(zb->xsize) * 2);
  }
};

// xorshift64; every value is drawn in its own statement, so the order of draws is fixed.
struct Rng {
  std::uint64_t s;
  std::uint32_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<std::uint32_t>(s >> 11);
  }
  float uni(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() % 1000001) / 1000000.0f; }
  int pick(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  bool coin(int percent) { return pick(100) < percent; }
  float special() {
    switch (pick(12)) {
      case 0: return -0.0f;
      case 1: return 0.0f;
      case 2: return std::numeric_limits<float>::quiet_NaN();
      case 3: return std::numeric_limits<float>::infinity();
      case 4: return -std::numeric_limits<float>::infinity();
      case 5: return 1e30f;
      case 6: return -1e30f;
      case 7: return 1e-30f;
      case 8: return 1.0f;
      case 9: return -1.0f;
      case 10: return 3e38f;
      default: return uni(-1e5f, 1e5f);
    }
  }
  float coord() { return coin(3) ? special() : uni(-3, 3); }
};

void set_material(Rng& r, int face) {
  const int params[] = {GL_EMISSION, GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_AMBIENT_AND_DIFFUSE};
  for (int k = 0; k < 3; k++) {
    float v[4];
    for (float& x : v) x = r.coin(5) ? r.special() : r.uni(-0.3f, 1.3f);
    glMaterialfv(face, params[r.pick(5)], v);
  }
  if (r.coin(60)) glMaterialf(face, GL_SHININESS, r.coin(5) ? r.special() : r.uni(0, 128));
}

void set_lights(Rng& r) {
  for (int l = 0; l < 4; l++) {
    if (!r.coin(50)) {
      glDisable(GL_LIGHT0 + l);
      continue;
    }
    glEnable(GL_LIGHT0 + l);
    float v[4];
    for (float& x : v) x = r.uni(-1, 1.5f);
    glLightfv(GL_LIGHT0 + l, GL_AMBIENT, v);
    for (float& x : v) x = r.uni(0, 1.2f);
    glLightfv(GL_LIGHT0 + l, GL_DIFFUSE, v);
    for (float& x : v) x = r.uni(0, 1.2f);
    glLightfv(GL_LIGHT0 + l, GL_SPECULAR, v);
    for (float& x : v) x = r.uni(-5, 5);
    v[3] = r.coin(50) ? 0.0f : r.uni(0.5f, 2);
    if (r.coin(3)) v[0] = 0, v[1] = 0, v[2] = 0;
    glLightfv(GL_LIGHT0 + l, GL_POSITION, v);
    if (r.coin(40)) {
      glLightf(GL_LIGHT0 + l, GL_SPOT_CUTOFF, r.coin(20) ? 90.0f : r.uni(5, 89));
      glLightf(GL_LIGHT0 + l, GL_SPOT_EXPONENT, r.coin(30) ? 0.0f : r.uni(0, 20));
      for (float& x : v) x = r.uni(-1, 1);
      glLightfv(GL_LIGHT0 + l, GL_SPOT_DIRECTION, v);
    } else {
      glLightf(GL_LIGHT0 + l, GL_SPOT_CUTOFF, 180.0f);
    }
    glLightf(GL_LIGHT0 + l, GL_CONSTANT_ATTENUATION, r.coin(20) ? 0.0f : r.uni(0.2f, 2));
    glLightf(GL_LIGHT0 + l, GL_LINEAR_ATTENUATION, r.coin(50) ? 0.0f : r.uni(0, 0.5f));
    glLightf(GL_LIGHT0 + l, GL_QUADRATIC_ATTENUATION, r.coin(50) ? 0.0f : r.uni(0, 0.1f));
  }
  float ambient[4] = {r.uni(0, 0.5f), r.uni(0, 0.5f), r.uni(0, 0.5f), 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, r.coin(40));
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, r.coin(40));
}

void change_matrix(Rng& r) {
  switch (r.pick(6)) {
    case 0: {
      const float a = r.uni(-360, 360), x = r.uni(-1, 1), y = r.uni(-1, 1), z = r.uni(-1, 1);
      glRotatef(a, x, y, z);
      break;
    }
    case 1: {
      const float x = r.uni(-2, 2), y = r.uni(-2, 2), z = r.uni(-2, 2);
      glTranslatef(x, y, z);
      break;
    }
    case 2: {
      const float x = r.uni(-2, 2), y = r.uni(0.2f, 2);
      const float z = r.coin(10) ? 0.0f : r.uni(0.2f, 2);
      glScalef(x, y, z);
      break;
    }
    case 3: glRotatef(r.uni(-90, 90), 0, 0, 1); break;
    case 4: {
      float m[16];
      for (float& x : m) x = r.coin(30) ? 0.0f : r.uni(-2, 2);
      if (r.coin(50)) m[3] = 0, m[7] = 0, m[11] = 0, m[15] = 1;
      glMultMatrixf(m);
      break;
    }
    default: glRotatef(r.uni(-30, 30), 1, 0, 0); break;
  }
}

// One vertex, with now and then a new normal, colour, texture coordinate, edge flag,
// material, matrix or light model before it.
void vertex(Rng& r) {
  if (r.coin(40)) {
    const float x = r.coin(15) ? 0.0f : r.uni(-1, 1);
    const float y = r.coin(15) ? 0.0f : r.uni(-1, 1);
    const float z = r.coin(15) ? -0.0f : r.uni(-1, 1);
    glNormal3f(x, y, z);
  }
  if (r.coin(2)) {
    const float x = r.special(), y = r.special(), z = r.special();
    glNormal3f(x, y, z);
  }
  if (r.coin(30)) {
    const float red = r.uni(-0.2f, 1.2f), green = r.uni(0, 1), blue = r.uni(0, 1), alpha = r.uni(0, 1);
    glColor4f(red, green, blue, alpha);
  }
  if (r.coin(30)) {
    const float s = r.uni(-2, 3), t = r.uni(-1.5f, 1.5f);
    glTexCoord2f(s, t);
  }
  if (r.coin(10)) glEdgeFlag(r.coin(50));
  if (r.coin(2)) set_material(r, GL_FRONT);
  if (r.coin(1)) change_matrix(r);
  if (r.coin(1)) glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, r.coin(50));
  const float x = r.coord(), y = r.coord(), z = r.coord();
  if (r.coin(10))
    glVertex4f(x, y, z, r.uni(-1, 3));
  else if (r.coin(5))
    glVertex3f(-0.0f, x, -0.0f);
  else
    glVertex3f(x, y, z);
}

// Scene `seed` on a frame of w x h: its checksum.
std::uint64_t scene_checksum(std::uint64_t seed, int w, int h) {
  Rng r{seed * 2654435761u + 12345};
  ZBuffer* zb = ZB_open(w, h, ZB_PIXEL_565, 0, nullptr, nullptr, nullptr);
  glInit(zb);
  glViewport(0, 0, w, h);
  if (r.coin(20)) {
    const int x = r.pick(w / 4), y = r.pick(h / 4);
    glViewport(x, y, w / 2, h / 2);
  }
  {
    const float red = r.uni(0, 1), green = r.uni(0, 1), blue = r.uni(0, 1);
    glClearColor(red, green, blue, 0);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (r.coin(60)) {
    const double a = r.uni(0.3f, 2);
    const double right = a * r.uni(0.5f, 1.5f), near_plane = r.uni(0.5f, 2), far_plane = r.uni(5, 50);
    glFrustum(-a, right, -a, a, near_plane, far_plane);
  } else if (r.coin(50)) {
    change_matrix(r);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  {
    const float x = r.uni(-1, 1), y = r.uni(-1, 1), z = r.uni(-8, -1);
    glTranslatef(x, y, z);
  }
  for (int i = r.pick(4); i > 0; i--) change_matrix(r);

  if (r.coin(70)) glEnable(GL_LIGHTING);
  set_lights(r);
  set_material(r, GL_FRONT);
  set_material(r, GL_BACK);
  if (r.coin(50)) glEnable(GL_NORMALIZE);
  if (r.coin(20)) {
    glEnable(GL_COLOR_MATERIAL);
    const int faces[] = {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK};
    const int params[] = {GL_EMISSION, GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_AMBIENT_AND_DIFFUSE};
    const int face = faces[r.pick(3)];
    const int param = params[r.pick(5)];
    glColorMaterial(face, param);
  }
  glShadeModel(r.coin(50) ? GL_SMOOTH : GL_FLAT);
  if (r.coin(50)) {
    glEnable(GL_CULL_FACE);
    const int faces[] = {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK};
    glCullFace(faces[r.pick(3)]);
  }
  if (r.coin(30)) glFrontFace(GL_CW);
  const int modes[] = {GL_FILL, GL_FILL, GL_FILL, GL_LINE, GL_POINT};
  glPolygonMode(GL_FRONT, modes[r.pick(5)]);
  glPolygonMode(GL_BACK, modes[r.pick(5)]);
  if (r.coin(70)) glEnable(GL_DEPTH_TEST);
  std::vector<unsigned char> texture;
  if (r.coin(25)) {
    texture.resize(64 * 32 * 3);
    for (unsigned char& b : texture) b = static_cast<unsigned char>(r.next());
    glEnable(GL_TEXTURE_2D);
    unsigned int name;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, static_cast<int>(name));
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 64, 32, 0, GL_RGB, GL_UNSIGNED_BYTE, texture.data());
    if (r.coin(30)) {
      glMatrixMode(GL_TEXTURE);
      glRotatef(r.uni(0, 90), 0, 0, 1);
      glMatrixMode(GL_MODELVIEW);
    }
  }
  std::vector<unsigned int> hits(4096, 0);
  const bool selecting = r.coin(10);
  if (selecting) {
    glSelectBuffer(4096, hits.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(1);
  }

  const int primitives = 3 + r.pick(12);
  for (int p = 0; p < primitives; p++) {
    const int type = r.pick(10);
    const int count = 1 + r.pick(type == GL_POLYGON ? 24 : 12);
    if (selecting) glLoadName(static_cast<unsigned int>(p));
    if (r.coin(10)) change_matrix(r);
    if (r.coin(5)) glShadeModel(r.coin(50) ? GL_SMOOTH : GL_FLAT);
    if (r.coin(5)) glDisable(GL_LIGHTING);
    if (r.coin(5)) glEnable(GL_LIGHTING);
    if (r.coin(5)) glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, r.coin(50));
    glBegin(type);
    for (int i = 0; i < count; i++) vertex(r);
    glEnd();
  }
  // A band like a model's: normals shared by runs of vertices.
  glBegin(GL_QUAD_STRIP);
  for (int i = 0; i < 40; i++) {
    if (i % 6 == 0) {
      const float x = r.uni(-1, 1), y = r.uni(-1, 1), z = r.uni(-1, 1);
      glNormal3f(x, y, z);
    }
    glVertex3f(static_cast<float>(i / 2) * 0.1f - 1, static_cast<float>(i % 2) * 0.7f - 0.3f, r.uni(-0.5f, 0.5f));
  }
  glEnd();

  Hash hash;
  if (selecting) {
    const int count = glRenderMode(GL_RENDER);
    hash.bytes(&count, sizeof count);
    hash.bytes(hits.data(), hits.size() * sizeof(unsigned int));
  }
  hash.frame(zb);
  glClose();
  ZB_close(zb);
  return hash.h;
}

constexpr int kScenesPerGroup = 50;
// The checksum of each group of 50 scenes (the hash of their checksums in order);
// scene n is drawn on a frame of 320x240, 64x48, 321x243 or 17x300 by n mod 4.
constexpr std::uint64_t kGroups[] = {
    0xb58f6c674bed487cu, 0x712b4e0af3b7442cu, 0xfecaf32e4b884d6eu, 0x95cfaeda040ad834u,
    0xe154a429405235fau, 0xad27056dca96ce84u, 0x8ac61cd96553bd6bu, 0x295b8641ce8f3336u,
    0x649fb668063c1ceeu, 0x7f94a51e8e16d475u, 0x028da4403c6c2da9u, 0x89d254bc847c7a26u,
    0x5af3cbce5a8d90d7u, 0xbf9042c071e2f983u, 0x049bf7e761a599d4u, 0xeb31c66c1c292fc5u,
    0xea2d08cbc4ada117u, 0xa9f7aa41aa69454cu, 0xc0a93380e30b052eu, 0x155af7bf44a65347u,
};

TEST(SceneChecksums, RandomScenesKeepTheirChecksums) {
  const bool print = std::getenv("VEXA_SCENE_HASHES") != nullptr;
  const int sizes[4][2] = {{320, 240}, {64, 48}, {321, 243}, {17, 300}};
  int group = 0;
  for (std::uint64_t expected : kGroups) {
    Hash hash;
    for (int i = 0; i < kScenesPerGroup; i++) {
      const int n = group * kScenesPerGroup + i;
      const std::uint64_t checksum = scene_checksum(static_cast<std::uint64_t>(n), sizes[n % 4][0], sizes[n % 4][1]);
      if (print) std::printf("scene %d: 0x%016llx\n", n, static_cast<unsigned long long>(checksum));
      hash.bytes(&checksum, sizeof checksum);
    }
    EXPECT_EQ(hash.h, expected) << "scenes " << group * kScenesPerGroup << " to " << (group + 1) * kScenesPerGroup - 1
                                << " changed; the group's entry now reads 0x" << std::hex << hash.h << "u";
    group++;
  }
}

// The gears pushed across the frame's edges and through the near plane: lit geometry
// through the clippers, in every output mode.
TEST(SceneChecksums, GearsAcrossTheEdgesAndTheNearPlane) {
  struct Run {
    int width, height, mode;
    std::uint64_t checksum;
  };
  const Run runs[] = {{320, 240, ZB_PIXEL_565, 0x1268dddea58c972fu},
                      {640, 480, ZB_PIXEL_XRGB32, 0x1933fb4fe6dc127bu},
                      {96, 64, ZB_PIXEL_RGB24, 0x0aeffe20734c11efu}};
  for (const Run& run : runs) {
    view_rotx = 20.0f;
    view_roty = 30.0f;
    angle = 0.0f;
    ZBuffer* zb = gears_open_frame(run.width, run.height, run.mode);
    ASSERT_NE(zb, nullptr);
    Hash hash;
    std::vector<unsigned char> copy(static_cast<size_t>(run.width) * static_cast<size_t>(run.height) * 4);
    for (int f = 0; f < 12; f++) {
      view_rotx += 5 * static_cast<float>(f % 3);
      view_roty -= 5 * static_cast<float>(f % 4);
      glPushMatrix();
      glTranslatef(static_cast<float>(f % 11) - 5.0f, static_cast<float>(f % 7) - 3.0f, static_cast<float>(f) * 3.5f);
      gears_draw_frame();
      glPopMatrix();
      hash.frame(zb);
      ZB_copyFrameBuffer(zb, copy.data(), 2 * run.width);
      hash.bytes(copy.data(), copy.size());
    }
    glClose();
    ZB_close(zb);
    EXPECT_EQ(hash.h, run.checksum) << run.width << "x" << run.height << " mode " << run.mode
                                    << " changed; its entry now reads 0x" << std::hex << hash.h << "u";
  }
  view_rotx = 20.0f;
  view_roty = 30.0f;
  angle = 0.0f;
}

}  // namespace
