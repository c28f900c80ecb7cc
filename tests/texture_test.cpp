// Texture objects: name allocation, hash chains, deletion (of the current texture too,
// and while a list is only compiled), loading and resizing images, the accepted and the
// fatal options, and a textured quad drawn into a frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "gl_fixture.h"

namespace {

// Fixture for texture tests; `c` is the context the fixture provides, and the helpers read its
// shared texture table directly rather than through the renderer's API.
class TextureTest : public GLTest {
 protected:
  // Null both when no object has this name and when the object exists with no image yet, so
  // callers must tell those apart with find_texture when it matters.
  const PIXEL* texels(int name) {
    GLTexture* t = find_texture(c, name);
    return t ? static_cast<const PIXEL*>(t->images[0].pixmap) : nullptr;
  }

  // Names of chain h from its head.
  std::vector<int> chain(int h) {
    std::vector<int> names;
    // Walks the `next` links from bucket h's head, so the vector lists names in chain order, which
    // the tests show is newest first.
    for (GLTexture* t = c->shared_state.texture_hash_table[h]; t; t = t->next) {
      names.push_back(t->handle);
    }
    return names;
  }

  // Every object sits in chain handle mod 256 with prev pointing at its predecessor.
  void expect_chains_consistent() {
    // Checks the doubly linked invariant after unlinking: each object's `prev` is the one just
    // walked, and its handle hashes to the bucket it sits in.
    for (int h = 0; h < TEXTURE_HASH_TABLE_SIZE; h++) {
      GLTexture* prev = nullptr;
      for (GLTexture* t = c->shared_state.texture_hash_table[h]; t; prev = t, t = t->next) {
        EXPECT_EQ(t->prev, prev) << "chain " << h;
        EXPECT_EQ(t->handle % TEXTURE_HASH_TABLE_SIZE, h);
      }
    }
  }
};

using TextureDeathTest = TextureTest;

std::vector<unsigned int> gen(int n) {
  // One extra slot, and a sentinel in every slot, so a write past n entries is caught; gen(2) on a
  // fresh context yields {1, 2, 0xdeadbeef}, and n <= 0 yields just the sentinel.
  std::vector<unsigned int> names(static_cast<size_t>(n > 0 ? n : 0) + 1, 0xdeadbeef);
  glGenTextures(n, names.data());
  return names;
}

// An RGB image whose pixels are all distinct after conversion to 5-6-5 (w <= 64, h <= 32).
std::vector<unsigned char> distinct_image(int w, int h) {
  std::vector<unsigned char> img;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      // Red carries x % 32, green y and blue x / 32, each kept by 5-6-5: x = 33, y = 2 gives bytes
      // 8, 16, 8, which become fields 1, 4, 1.
      img.push_back(static_cast<unsigned char>((x % 32) * 8));
      img.push_back(static_cast<unsigned char>(y * 8));
      img.push_back(static_cast<unsigned char>((x / 32) * 8));
    }
  }
  return img;
}

PIXEL to565(const unsigned char* rgb) {
  // Keeps the top 5, 6 and 5 bits of red, green and blue; white (255, 255, 255) gives 0xffff and
  // black gives 0.
  return static_cast<PIXEL>(((rgb[0] >> 3) << 11) | ((rgb[1] >> 2) << 5) | (rgb[2] >> 3));
}

void load(int w, int h, void* pixels) {
  // Level 0, 3 components, border 0, RGB unsigned bytes: the one combination the fatal-parameter
  // test leaves unchanged in each of its cases.
  glTexImage2D(GL_TEXTURE_2D, 0, 3, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

// ---------------------------------------------------------------- names and chains

TEST_F(TextureTest, GenTexturesHandsOutNamesAboveTheLargestBoundOne) {
  // Names start above the largest name ever bound, and texture zero alone gives 1.
  EXPECT_EQ(gen(2), (std::vector<unsigned int>{1, 2, 0xdeadbeef}));
  EXPECT_EQ(gen(2), (std::vector<unsigned int>{1, 2, 0xdeadbeef}));  // nothing reserved
  glBindTexture(GL_TEXTURE_2D, 7);
  // Binding 7 creates object 7, so the next names start at 8.
  EXPECT_EQ(gen(2), (std::vector<unsigned int>{8, 9, 0xdeadbeef}));
  glBindTexture(GL_TEXTURE_2D, 3);  // smaller names don't lower the start
  EXPECT_EQ(gen(1), (std::vector<unsigned int>{8, 0xdeadbeef}));
  // A count of zero or below writes nothing: only the sentinel remains.
  EXPECT_EQ(gen(0), (std::vector<unsigned int>{0xdeadbeef}));
  EXPECT_EQ(gen(-4), (std::vector<unsigned int>{0xdeadbeef}));
}

TEST_F(TextureTest, GenTexturesReachesIntMaxExactly) {
  glBindTexture(GL_TEXTURE_2D, INT_MAX - 2);
  // Largest bound name INT_MAX - 2, so two names end exactly at INT_MAX.
  EXPECT_EQ(gen(2), (std::vector<unsigned int>{INT_MAX - 1, INT_MAX, 0xdeadbeef}));
}

TEST_F(TextureDeathTest, GenTexturesPastIntMaxIsFatal) {
  glBindTexture(GL_TEXTURE_2D, INT_MAX - 2);
  // A third name would pass INT_MAX; the whole message must match, anchored at both ends.
  EXPECT_EXIT(gen(3), testing::ExitedWithCode(1),
              "^Vexa: fatal error: glGenTextures: no texture names left\n$");
  glBindTexture(GL_TEXTURE_2D, INT_MAX);
  EXPECT_EXIT(gen(1), testing::ExitedWithCode(1), "no texture names left");
}

TEST_F(TextureTest, BindingANewNameCreatesAnEmptyCurrentObject) {
  // Texture zero exists from the context's start and is current before any bind.
  GLTexture* zero = c->current_texture;
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero, find_texture(c, 0));
  EXPECT_EQ(find_texture(c, 42), nullptr);

  glBindTexture(GL_TEXTURE_2D, 42);
  GLTexture* t = find_texture(c, 42);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(c->current_texture, t);
  EXPECT_EQ(t->images[0].pixmap, nullptr);
  // Binding never enables texturing; that stays with glEnable.
  EXPECT_EQ(c->texture_2d_enabled, 0);

  glBindTexture(GL_TEXTURE_2D, 0);  // binding again finds, never duplicates
  glBindTexture(GL_TEXTURE_2D, 42);
  EXPECT_EQ(c->current_texture, t);
  EXPECT_EQ(chain(42), std::vector<int>{42});
}

TEST_F(TextureTest, NamesSharingAChainStayFindableWhateverIsDeleted) {
  // All four names are 5 modulo 256, so they share chain 5; each new object goes to the head.
  for (int name : {5, 261, 517, 773}) glBindTexture(GL_TEXTURE_2D, name);
  EXPECT_EQ(chain(5), (std::vector<int>{773, 517, 261, 5}));  // newest first

  const unsigned int middle = 261, head = 773, tail = 5;
  // Deleting the middle, then the head, then the tail exercises the three unlink cases, each
  // followed by a prev/next consistency check.
  glDeleteTextures(1, &middle);
  EXPECT_EQ(chain(5), (std::vector<int>{773, 517, 5}));
  expect_chains_consistent();
  glDeleteTextures(1, &head);
  EXPECT_EQ(chain(5), (std::vector<int>{517, 5}));
  expect_chains_consistent();
  glDeleteTextures(1, &tail);
  EXPECT_EQ(chain(5), (std::vector<int>{517}));
  expect_chains_consistent();
  EXPECT_NE(find_texture(c, 517), nullptr);
}

TEST_F(TextureTest, DeletingIgnoresUnknownAndNegativeNames) {
  glBindTexture(GL_TEXTURE_2D, 3);
  // 0xffffffff reads as -1 and 0x80000003 as INT_MIN + 3; a count of 3 covers only those and 99,
  // so name 3 must survive.
  const unsigned int names[] = {99, 0xffffffffu, 0x80000003u, 3};  // the last two read as negative
  glDeleteTextures(3, names);
  EXPECT_NE(find_texture(c, 3), nullptr);
  glDeleteTextures(0, names + 3);
  // Zero and negative counts delete nothing.
  glDeleteTextures(-1, names + 3);
  EXPECT_NE(find_texture(c, 3), nullptr);
  glDeleteTextures(1, names + 3);
  EXPECT_EQ(find_texture(c, 3), nullptr);
}

// ---------------------------------------------------------------- deleting the current texture

TEST_F(TextureTest, DeletingTheCurrentTextureBindsTextureZeroOnTheCommandStream) {
  glBindTexture(GL_TEXTURE_2D, 7);
  std::vector<unsigned char> img = distinct_image(64, 32);
  load(64, 32, img.data());
  glEnable(GL_TEXTURE_2D);
  const unsigned int seven = 7;

  // With debug on, each submitted command is printed to standard error, which shows that the
  // deletion submits a bind of 0 (3553 is GL_TEXTURE_2D) instead of changing the current texture
  // directly.
  glDebug(1);
  testing::internal::CaptureStderr();
  glDeleteTextures(1, &seven);
  const std::string printed = testing::internal::GetCapturedStderr();
  glDebug(0);

  EXPECT_EQ(printed, "glBindTexture \"3553 0\"\n");
  EXPECT_EQ(find_texture(c, 7), nullptr);
  EXPECT_EQ(c->current_texture, find_texture(c, 0));
  EXPECT_EQ(c->texture_2d_enabled, 1);  // deleting never switches texturing
}

// Texture zero is current here; deleting it must not leave current_texture pointing at freed
// memory.
TEST_F(TextureTest, DeletingTextureZeroWhileCurrentLeavesANewEmptyTextureZero) {
  std::vector<unsigned char> img = distinct_image(64, 32);
  load(64, 32, img.data());
  ASSERT_NE(texels(0), nullptr);
  const unsigned int zero = 0;
  glDeleteTextures(1, &zero);

  GLTexture* t = c->current_texture;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t, find_texture(c, 0));
  EXPECT_EQ(t->images[0].pixmap, nullptr);
  EXPECT_EQ(chain(0), std::vector<int>{0});
  // Loading into the replacement writes through current_texture, so a dangling pointer would show
  // up under ASan.
  load(64, 32, img.data());  // the new object is live (ASan would catch a freed one)
  EXPECT_NE(texels(0), nullptr);
}

TEST_F(TextureTest, DeletingTheCurrentTextureWhileOnlyCompilingStillLeavesALiveCurrent) {
  glBindTexture(GL_TEXTURE_2D, 7);
  const unsigned int seven = 7;
  // In GL_COMPILE the bind submitted by the deletion is recorded, not executed, yet
  // current_texture must still move off the freed object, as the next checks show.
  glNewList(1, GL_COMPILE);
  glDeleteTextures(1, &seven);  // the bind it submits is only recorded
  glEndList();

  EXPECT_EQ(find_texture(c, 7), nullptr);
  EXPECT_EQ(c->current_texture, find_texture(c, 0));
  const GLParam* ops = list_cells(1);
  // The recorded cells are the op, then the target, then name 0.
  EXPECT_EQ(ops[0].op, OP_BindTexture);
  EXPECT_EQ(ops[1].i, GL_TEXTURE_2D);
  EXPECT_EQ(ops[2].i, 0);

  glBindTexture(GL_TEXTURE_2D, 9);
  // Calling the list executes the recorded bind, moving from 9 back to texture zero.
  glCallList(1);
  EXPECT_EQ(c->current_texture, find_texture(c, 0));
}

TEST_F(TextureTest, FreeAllTexturesEmptiesTheTable) {
  std::vector<unsigned char> img = distinct_image(64, 32);
  // Names 1 and 257 share a chain, and 0 is included, so freeing must handle both a chain of two
  // and the object that is current.
  for (int name : {1, 257, 2, 0}) {
    glBindTexture(GL_TEXTURE_2D, name);
    load(64, 32, img.data());
  }
  gl_free_all_textures(c);
  for (int h = 0; h < TEXTURE_HASH_TABLE_SIZE; h++) {
    EXPECT_EQ(c->shared_state.texture_hash_table[h], nullptr);
  }
  EXPECT_EQ(c->current_texture, nullptr);
  // glClose in TearDown runs it again on the empty table; ASan checks nothing leaked.
}

// ---------------------------------------------------------------- loading images

TEST_F(TextureTest, A256x256ImageIsConvertedAsItIs) {
  std::vector<unsigned char> img;
  for (int y = 0; y < 256; y++) {
    for (int x = 0; x < 256; x++) {
      // Red x, green y, blue x ^ y: neighbouring pixels differ, so a misplaced texel fails the
      // comparison.
      img.insert(img.end(), {static_cast<unsigned char>(x), static_cast<unsigned char>(y),
                             static_cast<unsigned char>(x ^ y)});
    }
  }
  load(256, 256, img.data());
  const GLImage& im = c->current_texture->images[0];
  EXPECT_EQ(im.xsize, 256);
  EXPECT_EQ(im.ysize, 256);
  const PIXEL* t = texels(0);
  ASSERT_NE(t, nullptr);
  // At 256x256 there is no resizing: texel i comes straight from source pixel i.
  for (int i = 0; i < 256 * 256; i++) ASSERT_EQ(t[i], to565(&img[i * 3])) << "texel " << i;
  EXPECT_EQ(c->texture_2d_enabled, 0);  // loading never switches texturing on
}

TEST_F(TextureTest, A64x32ImageBecomesBlocksOf4x8Texels) {
  std::vector<unsigned char> img = distinct_image(64, 32);
  load(64, 32, img.data());
  const PIXEL* t = texels(0);
  ASSERT_NE(t, nullptr);
  // The image is stretched to 256x256: each source pixel covers 256 / 64 = 4 columns and 256 / 32
  // = 8 rows.
  EXPECT_EQ(c->current_texture->images[0].xsize, 256);
  EXPECT_EQ(c->current_texture->images[0].ysize, 256);
  for (int row = 0; row < 256; row++) {
    for (int col = 0; col < 256; col++) {
      // Row 17, column 9 maps to source row 2, column 2, that is pixel 2 * 64 + 2.
      ASSERT_EQ(t[row * 256 + col], to565(&img[((row / 8) * 64 + col / 4) * 3]))
          << "row " << row << " col " << col;
    }
  }
}

TEST_F(TextureTest, LoadingReplacesTheImageOfTheCurrentTextureOnly) {
  // Each 2x2 image is stretched to 256x256, so texel 12345 lies inside either one.
  std::vector<unsigned char> white(3 * 4, 255), black(3 * 4, 0);
  glBindTexture(GL_TEXTURE_2D, 1);
  load(2, 2, white.data());
  glBindTexture(GL_TEXTURE_2D, 2);
  load(2, 2, white.data());
  load(2, 2, black.data());  // the old image is released (ASan checks the leak)
  EXPECT_EQ(texels(1)[12345], 0xffff);
  EXPECT_EQ(texels(2)[12345], 0x0000);
}

TEST_F(TextureTest, NullPixelsGiveABlackImage) {
  // 3x700 is not 256x256, so the null-pixel path is checked both with resizing and without.
  for (auto [w, h] : {std::pair{256, 256}, {3, 700}}) {
    std::vector<unsigned char> white(static_cast<size_t>(w) * h * 3, 255);
    load(w, h, white.data());
    // The white load first makes sure the zeros come from the null load, not from an empty buffer.
    load(w, h, nullptr);
    const PIXEL* t = texels(0);
    ASSERT_NE(t, nullptr);
    for (int i = 0; i < 256 * 256; i++) ASSERT_EQ(t[i], 0) << w << "x" << h << " texel " << i;
  }
}

// The command carries the application's pointer: a list reads the pixels when called.
TEST_F(TextureTest, ACompiledLoadReadsThePixelsWhenTheListIsCalled) {
  // Starts black; the pixels are changed to white only after compiling.
  std::vector<unsigned char> img(2 * 2 * 3, 0);
  glNewList(3, GL_COMPILE);
  load(2, 2, img.data());
  glEndList();
  EXPECT_EQ(texels(0), nullptr);
  std::fill(img.begin(), img.end(), 255);
  // Calling the list reads the buffer as it is now, so the texel is white, 0xffff.
  glCallList(3);
  ASSERT_NE(texels(0), nullptr);
  EXPECT_EQ(texels(0)[0], 0xffff);
}

TEST_F(TextureDeathTest, UnhandledImageParametersAreFatal) {
  struct Case {
    const char* what;
    int target, level, components, width, height, border, format, type;
  };
  // Each case changes one parameter away from the accepted load() combination.
  const Case cases[] = {
      {"target", GL_TEXTURE_1D, 0, 3, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE},
      {"level 1", GL_TEXTURE_2D, 1, 3, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE},
      {"4 components", GL_TEXTURE_2D, 0, 4, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE},
      {"border", GL_TEXTURE_2D, 0, 3, 4, 4, 1, GL_RGB, GL_UNSIGNED_BYTE},
      {"RGBA", GL_TEXTURE_2D, 0, 3, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE},
      {"float", GL_TEXTURE_2D, 0, 3, 4, 4, 0, GL_RGB, GL_FLOAT},
      {"width 0", GL_TEXTURE_2D, 0, 3, 0, 4, 0, GL_RGB, GL_UNSIGNED_BYTE},
      {"height -1", GL_TEXTURE_2D, 0, 3, 4, -1, 0, GL_RGB, GL_UNSIGNED_BYTE},
  };
  // Large enough for any case's 4x4 image, whatever its format and type.
  std::vector<unsigned char> img(4 * 4 * 4 * 4, 0);
  for (const Case& k : cases) {
    EXPECT_EXIT(glTexImage2D(k.target, k.level, k.components, k.width, k.height, k.border, k.format,
                             k.type, img.data()),
                testing::ExitedWithCode(1),
                "^Vexa: fatal error: glTexImage2D: combinaison of parameters not handled\n$")
        << k.what;
  }
}

// ---------------------------------------------------------------- options

TEST_F(TextureTest, SupportedOptionsAreAcceptedAndChangeNothing) {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // An unknown pname is ignored rather than fatal, unlike an unsupported value for a known pname.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_ENV_COLOR, 12345);  // any other pname is ignored
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // None of these calls rebinds or enables anything.
  EXPECT_EQ(c->current_texture, find_texture(c, 0));
  EXPECT_EQ(c->texture_2d_enabled, 0);
}

TEST_F(TextureDeathTest, UnsupportedOptionsAreFatal) {
  const std::string prefix = "^Vexa: fatal error: ";
  // MODULATE as the mode, a target other than GL_TEXTURE_ENV, and a pname other than the mode are
  // each fatal on their own.
  EXPECT_EXIT(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE),
              testing::ExitedWithCode(1), prefix + "glTexEnv: unsupported option\n$");
  EXPECT_EXIT(glTexEnvi(GL_TEXTURE_2D, GL_TEXTURE_ENV_MODE, GL_DECAL), testing::ExitedWithCode(1),
              prefix + "glTexEnv: unsupported option\n$");
  EXPECT_EXIT(glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, GL_DECAL), testing::ExitedWithCode(1),
              prefix + "glTexEnv: unsupported option\n$");
  EXPECT_EXIT(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP),
              testing::ExitedWithCode(1), prefix + "glTexParameter: unsupported option\n$");
  EXPECT_EXIT(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP),
              testing::ExitedWithCode(1), prefix + "glTexParameter: unsupported option\n$");
  EXPECT_EXIT(glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR),
              testing::ExitedWithCode(1), prefix + "glTexParameter: unsupported option\n$");
  EXPECT_EXIT(glPixelStorei(GL_UNPACK_ALIGNMENT, 4), testing::ExitedWithCode(1),
              prefix + "glPixelStore: unsupported option\n$");
  EXPECT_EXIT(glPixelStorei(GL_UNPACK_ROW_LENGTH, 1), testing::ExitedWithCode(1),
              prefix + "glPixelStore: unsupported option\n$");
}

// The check runs when the command executes: a compiled one is checked when called.
TEST_F(TextureDeathTest, ACompiledUnsupportedOptionIsFatalWhenCalled) {
  glNewList(2, GL_COMPILE);
  // Compiling records the call without checking it, so nothing dies here.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glEndList();
  EXPECT_EXIT(glCallList(2), testing::ExitedWithCode(1), "glPixelStore: unsupported option");
}

TEST_F(TextureDeathTest, BindingAnotherTargetOrANegativeNameFailsItsAssertion) {
  // The assertion text must come from texture.cpp with a line number, which both a wrong target
  // and a negative name reach.
  EXPECT_DEATH(glBindTexture(GL_TEXTURE_1D, 1), "texture\\.cpp:[0-9]+: .*target == GL_TEXTURE_2D && texture >= 0");
  EXPECT_DEATH(glBindTexture(GL_TEXTURE_2D, -1), "target == GL_TEXTURE_2D && texture >= 0");
}

// ---------------------------------------------------------------- drawing

// A 4x4 image of 16 colours that survive 5-6-5 unchanged, spread over the whole viewport
// with texture coordinates 0 to 1: every block of the frame shows its image pixel.
TEST_F(TextureTest, ATexturedQuadShowsTheImageInPlaceOfTheColour) {
  std::vector<unsigned char> img;
  for (int i = 0; i < 16; i++) {
    // Red steps by 8 and green by 12, and blue is 248 or 64, all multiples of 8 or 4, so 5-6-5
    // keeps each colour exact.
    img.insert(img.end(), {static_cast<unsigned char>(8 + i * 8), static_cast<unsigned char>(252 - i * 12),
                           static_cast<unsigned char>(i % 2 ? 248 : 64)});
  }
  glBindTexture(GL_TEXTURE_2D, 1);
  load(4, 4, img.data());
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);
  // Red vertex colour: any red in the frame would mean the colour was blended in.
  glColor3f(1, 0, 0);  // decal: the colour plays no part
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(-1, 1);
  glEnd();

  // x = -1 maps to column 0 and +1 to width - 0.5; y = +1 (t = 1, the image's last row)
  // to row 0. Pixels within one pixel of a block edge may show either neighbour; the
  // frame's last row and column may also be left clear by the fill rule.
  auto candidates = [](int p, int size) {
    // For an illustrative size of 64, block = 15.875; p = 16 touches blocks 0 and 1 within one
    // pixel, so both are allowed.
    const double block = (size - 0.5) / 4;
    std::vector<int> blocks;
    for (int b = 0; b < 4; b++) {
      if (p + 1.0 > b * block && p - 1.0 < (b + 1) * block) blocks.push_back(b);
    }
    return blocks;
  };
  int exact = 0;
  for (int y = 0; y < kHeight; y++) {
    // Rows are linesize bytes apart, which need not equal the width in pixels times the pixel
    // size.
    const PIXEL* row = reinterpret_cast<const PIXEL*>(reinterpret_cast<const char*>(zb->pbuf) +
                                                      y * zb->linesize);
    for (int x = 0; x < kWidth; x++) {
      std::vector<PIXEL> allowed;
      for (int by : candidates(y, kHeight)) {
        // Frame row 0 is the top, t = 1, so block row by shows image row 3 - by.
        for (int bx : candidates(x, kWidth)) allowed.push_back(to565(&img[((3 - by) * 4 + bx) * 3]));
      }
      // Clear colour black converts to 0.
      if (x == kWidth - 1 || y == kHeight - 1) allowed.push_back(0);
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), row[x]), allowed.end())
          << "pixel " << x << "," << y << " is " << std::hex << row[x];
      if (allowed.size() == 1) exact++;
    }
  }
  // Only pixels with a single candidate block count, so more than a third must sit clear of every
  // block edge.
  EXPECT_GT(exact, kWidth * kHeight / 3);  // pixels away from block edges are checked exactly
}

}  // namespace
