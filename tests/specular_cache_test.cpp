// The cache of specular power tables: table contents, sharing by index, reuse of the
// least recently used table (also once the use counter has wrapped), and release.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "death_regex.h"
#include "gl_fixture.h"

namespace {

using SpecBuf = GLTest;

float expected_entry(int i, float shininess) {
  const float x = static_cast<float>(i) / 1024.0f;
  return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(shininess)));
}

int cached_tables(const GLContext* c) {
  int n = 0;
  for (const GLSpecBuf* b = c->specbuf_first; b != nullptr; b = b->next) n++;
  return n;
}

TEST_F(SpecBuf, TableHoldsPowersAtStepsOf1024th) {
  const GLSpecBuf* b = specbuf_get_buffer(c, 40, 5.1f);
  EXPECT_EQ(b->shininess_i, 40);
  for (int i : {0, 1, 7, 512, 819, 1000, 1023, 1024})
    EXPECT_EQ(b->buf[i], expected_entry(i, 5.1f)) << i;
  EXPECT_EQ(b->buf[1024], 1.0f);

  const GLSpecBuf* flat = specbuf_get_buffer(c, 0, 0.0f);
  EXPECT_EQ(flat->buf[0], 1.0f);  // pow(0, 0)
  EXPECT_EQ(flat->buf[500], 1.0f);
}

TEST_F(SpecBuf, TablesAreKeyedByIndexAlone) {
  glMaterialf(GL_FRONT, GL_SHININESS, 5.1f);
  EXPECT_EQ(c->materials[0].shininess_i, 40);
  const GLMaterial& m = c->materials[0];
  const GLSpecBuf* first = specbuf_get_buffer(c, m.shininess_i, m.shininess);
  glMaterialf(GL_FRONT, GL_SHININESS, 5.0f);
  const GLSpecBuf* second = specbuf_get_buffer(c, m.shininess_i, m.shininess);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->buf[512], expected_entry(512, 5.1f));  // built for 5.1, kept
  EXPECT_EQ(c->specbuf_num_buffers, 1);
}

TEST_F(SpecBuf, EveryLookupTakesAStamp) {
  GLSpecBuf* a = specbuf_get_buffer(c, 1, 1);
  GLSpecBuf* b = specbuf_get_buffer(c, 2, 2);
  EXPECT_EQ(a->last_used, 0u);
  EXPECT_EQ(b->last_used, 1u);
  EXPECT_EQ(specbuf_get_buffer(c, 1, 1), a);  // a hit
  EXPECT_EQ(a->last_used, 2u);
  EXPECT_EQ(c->specbuf_used_counter, 3u);
  EXPECT_EQ(c->specbuf_first, b);  // new tables go to the head; hits do not move
}

// Fills the cache with keys 1 to 8, touches `touched` again, then asks for key 9 and
// returns the key whose table was recycled for it.
int recycled_key(GLContext* c, std::initializer_list<int> touched) {
  GLSpecBuf* by_key[9] = {};
  for (int k = 1; k <= 8; k++) by_key[k] = specbuf_get_buffer(c, k, static_cast<float>(k));
  for (int k : touched) EXPECT_EQ(specbuf_get_buffer(c, k, static_cast<float>(k)), by_key[k]);
  EXPECT_EQ(c->specbuf_num_buffers, 8);
  GLSpecBuf* nine = specbuf_get_buffer(c, 9, 9.0f);
  EXPECT_EQ(c->specbuf_num_buffers, 8);
  EXPECT_EQ(cached_tables(c), 8);
  EXPECT_EQ(nine->shininess_i, 9);
  EXPECT_EQ(nine->buf[512], expected_entry(512, 9.0f));  // rebuilt for its new key
  for (int k = 1; k <= 8; k++)
    if (by_key[k] == nine) return k;
  return -1;
}

TEST_F(SpecBuf, NinthKeyRecyclesTheTableUsedLongestAgo) {
  EXPECT_EQ(recycled_key(c, {}), 1);
}

TEST_F(SpecBuf, HitsKeepATableFresh) {
  EXPECT_EQ(recycled_key(c, {1, 3, 2}), 4);
}

TEST_F(SpecBuf, RecyclingStaysLeastRecentlyUsedAcrossTheCounterWrap) {
  // Keys 1 to 4 get the last four stamps before the wrap, keys 5 to 8 the first four
  // after it: key 1 is still the one used longest ago.
  c->specbuf_used_counter = UINT_MAX - 3;
  EXPECT_EQ(recycled_key(c, {}), 1);
}

TEST_F(SpecBuf, RecyclingAcrossTheWrapWithHits) {
  c->specbuf_used_counter = UINT_MAX - 5;
  EXPECT_EQ(recycled_key(c, {1, 2}), 3);  // stamps of 1 and 2 wrapped past 0: recent
}

TEST_F(SpecBuf, FreeAllReleasesEveryTableAndStartsOver) {
  for (int k = 0; k < 5; k++) specbuf_get_buffer(c, k, 1);
  specbuf_free_all(c);
  EXPECT_EQ(c->specbuf_first, nullptr);
  EXPECT_EQ(c->specbuf_num_buffers, 0);
  EXPECT_EQ(c->specbuf_used_counter, 0u);
  const GLSpecBuf* b = specbuf_get_buffer(c, 3, 2);
  EXPECT_EQ(b->last_used, 0u);
  EXPECT_EQ(c->specbuf_num_buffers, 1);
  specbuf_free_all(c);
  specbuf_free_all(c);  // on an empty cache: nothing to do
  EXPECT_EQ(c->specbuf_first, nullptr);
}

TEST_F(SpecBuf, LightingLooksUpTheFrontMaterialsTable) {
  float white[4] = {1, 1, 1, 1};
  glMaterialfv(GL_FRONT, GL_SPECULAR, white);
  glMaterialf(GL_FRONT, GL_SHININESS, 10);
  glMaterialf(GL_BACK, GL_SHININESS, 20);
  glEnable(GL_LIGHT0);
  GLVertex v{};
  v.normal = V3{{0, 0, 1}};
  gl_shade_vertex(c, &v);
  gl_shade_vertex(c, &v);
  ASSERT_EQ(c->specbuf_num_buffers, 1);
  EXPECT_EQ(c->specbuf_first->shininess_i, 80);
  EXPECT_EQ(c->specbuf_used_counter, 2u);
}

}  // namespace
