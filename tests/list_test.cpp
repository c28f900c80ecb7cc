// Display lists: block layout, numbering, replay and its bounds.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "gl_fixture.h"

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

namespace {

using ListTest = GLTest;

// Treats the first block's cell array as the block itself, so it relies on the cells being the
// block's first field. It returns the block linked after it, or null when the list has only one
// block.
const GLParamBuffer* second_block(const GLParam* first_block_cells) {
  return reinterpret_cast<const GLParamBuffer*>(first_block_cells)->next;
}

// A vertex takes five cells, so 102 of them fill cells 0 to 509, and the last two cells hold the
// link. List 0 therefore ends in the new block. In list 1, the 103rd vertex opens the new block,
// with its x in cell 1 and the end marker in cell 5.
TEST_F(ListTest, VerticesFillABlockThenLinkToTheNext) {
  glNewList(0, GL_COMPILE);
  for (int i = 0; i < 102; i++) glVertex3f(static_cast<float>(i), 0, 0);
  glEndList();
  glNewList(1, GL_COMPILE);
  for (int i = 0; i < 103; i++) glVertex3f(static_cast<float>(i), 0, 0);
  glEndList();

  for (unsigned int list : {0u, 1u}) {
    const GLParam* cells = list_cells(list);
    for (int i = 0; i < 102; i++) {
      ASSERT_EQ(cells[5 * i].op, OP_Vertex);
      ASSERT_EQ(cells[5 * i + 1].f, static_cast<float>(i));
    }
    const GLParamBuffer* next = second_block(cells);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(cells[510].op, OP_NextBuffer);
    EXPECT_EQ(cells[511].p, next);
    EXPECT_EQ(next->next, nullptr);
    if (list == 0) {
      EXPECT_EQ(next->ops[0].op, OP_EndList);
    } else {
      EXPECT_EQ(next->ops[0].op, OP_Vertex);
      EXPECT_EQ(next->ops[1].f, 102.0f);
      EXPECT_EQ(next->ops[5].op, OP_EndList);
    }
  }
}

// A colour takes eight cells, so 63 of them fill cells 0 to 503. A 64th colour (504 + 8 = 512)
// would leave no two cells for the link. The link therefore sits at 504 and 505, the six cells
// after it stay null, and the 64th colour opens the next block.
TEST_F(ListTest, ColoursLeaveTheBlockTailEmpty) {
  glNewList(0, GL_COMPILE);
  for (int i = 0; i < 64; i++) glColor4f(0, 0, 0, static_cast<float>(i));
  glEndList();
  const GLParam* cells = list_cells(0);
  for (int i = 0; i < 63; i++) ASSERT_EQ(cells[8 * i].op, OP_Color);
  EXPECT_EQ(cells[504].op, OP_NextBuffer);
  EXPECT_EQ(cells[505].p, second_block(cells));
  for (int i = 506; i < 512; i++) EXPECT_EQ(cells[i].p, nullptr) << i;
  const GLParamBuffer* next = second_block(cells);
  EXPECT_EQ(next->ops[0].op, OP_Color);
  EXPECT_EQ(next->ops[4].f, 63.0f);
  EXPECT_EQ(next->ops[8].op, OP_EndList);
}

// Each call reserves the lowest free run, so glIsList is true at once. After glClose and glInit
// the numbering starts at 0 again, and c must be fetched from the new context.
TEST_F(ListTest, GenListsTakesTheFirstFreeRun) {
  EXPECT_EQ(glGenLists(1), 0u);
  EXPECT_EQ(glIsList(0), 1);
  EXPECT_EQ(glGenLists(1), 1u);
  EXPECT_EQ(glGenLists(1), 2u);
  glClose();
  glInit(zb);
  c = gl_get_context();
  EXPECT_EQ(glGenLists(3), 0u);
  for (unsigned int n : {0u, 1u, 2u}) EXPECT_EQ(glIsList(n), 1);
  EXPECT_EQ(glIsList(3), 0);
}

// With 0 and 2 defined, one number goes to 1, and a run of two then needs 3 and 4.
TEST_F(ListTest, GenListsSkipsDefinedNumbers) {
  glNewList(0, GL_COMPILE);
  glEndList();
  glNewList(2, GL_COMPILE);
  glEndList();
  EXPECT_EQ(glGenLists(1), 1u);
  EXPECT_EQ(glGenLists(2), 3u);
  EXPECT_EQ(glIsList(4), 1);
}

// A number in use ends the run counted so far: the run starts again after it. The
// numbers in use keep their lists, and exactly the run is reserved.
TEST_F(ListTest, GenListsRestartsTheRunAfterANumberInUse) {
  // For {1, 4} with range 3: 0 is a run of one and list 1 ends it. Then 2 and 3 are a run of two
  // and list 4 ends it. The run restarts at 5, so 5 is returned.
  const struct {
    std::vector<unsigned int> in_use;
    int range;
    unsigned int first;
  } cases[] = {
      {{1}, 3, 2},  // not 0, 2, 3 counted across list 1
      {{1}, 2, 2},
      {{1}, 1, 0},
      {{2}, 2, 0},
      {{1, 4}, 3, 5},  // 2 and 3 are too few
      {{0, 3, 5}, 2, 1},
      {{0, 3, 5}, 3, 6},
      {{2, 3}, 3, 4},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << &k - cases);
    glClose();
    glInit(zb);
    c = gl_get_context();
    for (unsigned int n : k.in_use) {
      glNewList(n, GL_COMPILE);
      // One recorded command tells a defined list from a reserved one, which holds only the end
      // marker in cell 0.
      glShadeModel(GL_FLAT);
      glEndList();
    }
    EXPECT_EQ(glGenLists(k.range), k.first);
    const unsigned int end = k.first + static_cast<unsigned int>(k.range);
    // Looking two numbers past the run catches a run that reserved too many numbers.
    for (unsigned int n = 0; n < end + 2; n++) {
      const bool used = std::find(k.in_use.begin(), k.in_use.end(), n) != k.in_use.end();
      const bool reserved = n >= k.first && n < end;
      ASSERT_EQ(glIsList(n), used || reserved ? 1 : 0) << n;
      if (used || reserved) {
        EXPECT_EQ(list_cells(n)[0].op, used ? OP_ShadeModel : OP_EndList) << n;
      }
    }
  }
}

// 0 is also a valid first number, so the loop checks that none of these calls reserved anything.
TEST_F(ListTest, GenListsRefusesWhatCannotMatch) {
  for (int range : {0, -1, 1025}) {
    EXPECT_EQ(glGenLists(range), 0u) << range;
  }
  for (int n = 0; n < MAX_DISPLAY_LISTS; n++) ASSERT_EQ(glIsList(static_cast<unsigned>(n)), 0);
}

// A range of 0 or less never matches, also where a defined list resets the run count to 0.
TEST_F(ListTest, GenListsOfNoNumbersIsZeroWhateverIsDefined) {
  glNewList(0, GL_COMPILE);
  glEndList();
  glNewList(5, GL_COMPILE);
  glEndList();
  for (int range : {0, -1}) EXPECT_EQ(glGenLists(range), 0u) << range;
  for (int n = 1; n < MAX_DISPLAY_LISTS; n++) {
    if (n != 5) {
      ASSERT_EQ(glIsList(static_cast<unsigned>(n)), 0) << n;
    }
  }
}

// Past the table, glIsList answers 0, calling a list exits with code 1, and defining one fails its
// assertion.
TEST_F(ListTest, NumbersBeyondTheTable) {
  EXPECT_EQ(glIsList(1024), 0);
  EXPECT_EQ(glIsList(UINT_MAX), 0);
  EXPECT_EXIT(glCallList(5000), ::testing::ExitedWithCode(1),
              "^Vexa: fatal error: list 5000 not defined\n$");
  EXPECT_DEATH(glNewList(1024, GL_COMPILE), "Assertion `list < MAX_DISPLAY_LISTS' failed");
}

TEST_F(ListTest, CallingAMissingListIsFatal) {
  EXPECT_EXIT(glCallList(7), ::testing::ExitedWithCode(1),
              "^Vexa: fatal error: list 7 not defined\n$");
}

// A mode other than the two compile modes, an end with no open list, and a start inside an open
// list each abort. So does running the end-list operation directly.
TEST_F(ListTest, MisuseAborts) {
  EXPECT_DEATH(glNewList(1, GL_RENDER),
               "list\\.cpp:[0-9]+: Assertion `mode == GL_COMPILE \\|\\| mode == GL_COMPILE_AND_EXECUTE' failed");
  EXPECT_DEATH(glEndList(), "list\\.cpp:[0-9]+: Assertion `c->compile_flag == 1' failed");
  EXPECT_DEATH(
      {
        glNewList(1, GL_COMPILE);
        glNewList(2, GL_COMPILE);
      },
      "list\\.cpp:[0-9]+: Assertion `c->compile_flag == 0' failed");
  GLParam end[1] = {};
  end[0].op = OP_EndList;
  EXPECT_DEATH(glopEndList(c, end), "Assertion `0' failed");
}

// An empty list holds only the end marker, and calling it leaves execution on and compilation off.
TEST_F(ListTest, EmptyListChangesNothing) {
  glNewList(5, GL_COMPILE);
  glEndList();
  EXPECT_EQ(list_cells(5)[0].op, OP_EndList);
  glCallList(5);
  EXPECT_EQ(c->exec_flag, 1);
  EXPECT_EQ(c->compile_flag, 0);
}

// GL_COMPILE only records, so the shade model stays smooth until the call. GL_COMPILE_AND_EXECUTE
// also runs each command at once.
TEST_F(ListTest, CompileOrCompileAndExecute) {
  glNewList(0, GL_COMPILE);
  glShadeModel(GL_FLAT);
  glEndList();
  EXPECT_EQ(c->current_shade_model, GL_SMOOTH);
  glCallList(0);
  EXPECT_EQ(c->current_shade_model, GL_FLAT);

  glNewList(1, GL_COMPILE_AND_EXECUTE);
  glShadeModel(GL_SMOOTH);
  EXPECT_EQ(c->current_shade_model, GL_SMOOTH);
  glEndList();
  glShadeModel(GL_FLAT);
  glCallList(1);
  EXPECT_EQ(c->current_shade_model, GL_SMOOTH);
}

// List 0 records the call by number. After list 1 is redefined, replaying 0 runs the cull-face
// command and not the old flat shade model.
TEST_F(ListTest, ACallerReplaysTheCurrentDefinition) {
  glNewList(1, GL_COMPILE);
  glShadeModel(GL_FLAT);
  glEndList();
  glNewList(0, GL_COMPILE);
  glCallList(1);
  glEndList();
  glNewList(1, GL_COMPILE);
  glCullFace(GL_FRONT);
  glEndList();
  glCallList(0);
  EXPECT_EQ(c->current_shade_model, GL_SMOOTH);
  EXPECT_EQ(c->current_cull_face, GL_FRONT);
}

TEST_F(ListTest, ReplayIsNeitherPrintedNorRecorded) {
  glNewList(3, GL_COMPILE);
  for (int i = 0; i < 10; i++) glShadeModel(GL_FLAT);
  glEndList();

  // With debugging on, each issued command is printed to stderr. The ten shade models inside list
  // 3 are never printed when list 3 is replayed.
  glDebug(1);
  CaptureStderr();
  glNewList(4, GL_COMPILE);
  glShadeModel(GL_SMOOTH);
  glCallList(3);
  glEndList();
  glCallList(3);
  const std::string out = GetCapturedStderr();
  glDebug(0);
  EXPECT_EQ(out, "glShadeModel \"7425\"\nglCallList \"3\"\nglCallList \"3\"\n");
  // list 4 holds the shade model and the call, nothing of list 3's contents
  const GLParam* cells = list_cells(4);
  // A shade model and a call take two cells each, so the end marker lands in cell 4.
  EXPECT_EQ(cells[0].op, OP_ShadeModel);
  EXPECT_EQ(cells[2].op, OP_CallList);
  EXPECT_EQ(cells[4].op, OP_EndList);
}

// Each replay of the list doubles the matrix, so its scale counts the nesting levels.
TEST_F(ListTest, SelfCallingListStopsAtTheNestingBound) {
  glNewList(1, GL_COMPILE);
  glScalef(2, 2, 2);
  glCallList(1);
  glEndList();
  glCallList(1);
  // 2^64 means 64 scales ran before the nesting bound stopped the recursion. The depth counter is
  // back to 0 after it unwinds.
  EXPECT_EQ(c->matrix_stack_ptr[0]->m[0][0], 18446744073709551616.0f);  // 2^64
  EXPECT_EQ(c->list_call_depth, 0);
}

TEST_F(ListTest, ListCalledWhileCompiledReplaysOnlyWhatIsRecorded) {
  glNewList(2, GL_COMPILE_AND_EXECUTE);
  glScalef(2, 2, 2);
  glCallList(2);  // replays the one recorded scale
  glEndList();
  // The scale runs at once (2). The call then replays the one scale recorded so far (4).
  EXPECT_EQ(c->matrix_stack_ptr[0]->m[0][0], 4.0f);
}

}  // namespace
