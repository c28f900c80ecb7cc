// Reading back what a display list recorded: each command's code and argument cells,
// in order, across the list's blocks; and comparing them with what a test expects,
// cell by cell and bit by bit (so the sign of a zero counts).
#ifndef VEXA_TESTS_LIST_COMMANDS_H
#define VEXA_TESTS_LIST_COMMANDS_H

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "zgl.h"

// One recorded command: its code and its argument cells.
struct Command {
  int op;
  std::vector<GLParam> args;
};

// The commands of display list n, in order, across the list's blocks.
inline std::vector<Command> list_commands(const GLContext* c, int n) {
  std::vector<Command> out;
  const GLList* l = c->shared_state.lists[n];
  if (l == nullptr) return out;
  const GLParamBuffer* block = l->first_op_buffer;
  int i = 0;
  for (;;) {
    const GLParam* cell = &block->ops[i];
    if (cell->op == OP_EndList) break;
    if (cell->op == OP_NextBuffer) {
      block = static_cast<const GLParamBuffer*>(cell[1].p);
      i = 0;
      continue;
    }
    out.push_back({cell->op, std::vector<GLParam>(cell + 1, cell + op_table_size[cell->op])});
    i += op_table_size[cell->op];
  }
  return out;
}

// A command as a test expects it: the code and the 32-bit patterns of its first
// argument cells (the cells after them are not looked at).
struct ExpectedCommand {
  int op;
  std::vector<std::uint32_t> cells;
  bool floats;  // for the message: show the cells as floats
};

inline ExpectedCommand command_of_floats(int op, std::initializer_list<float> values) {
  ExpectedCommand e{op, {}, true};
  for (float v : values) e.cells.push_back(std::bit_cast<std::uint32_t>(v));
  return e;
}

inline ExpectedCommand command_of_ints(int op, std::initializer_list<int> values) {
  ExpectedCommand e{op, {}, false};
  for (int v : values) e.cells.push_back(static_cast<std::uint32_t>(v));
  return e;
}

inline std::string show_cell(std::uint32_t bits, bool as_float) {
  char text[48];
  if (as_float) {
    const double v = std::bit_cast<float>(bits);
    std::snprintf(text, sizeof text, "%a (%.9g)", v, v);
  } else {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(bits));
  }
  return text;
}

// Compares the commands from index `at` on with `want`.
inline void expect_commands(const std::vector<Command>& got, size_t at,
                            const std::vector<ExpectedCommand>& want) {
  ASSERT_GE(got.size(), at + want.size()) << "too few commands";
  for (size_t i = 0; i < want.size(); i++) {
    const Command& g = got[at + i];
    const ExpectedCommand& w = want[i];
    ASSERT_EQ(g.op, w.op) << "command " << at + i;
    ASSERT_LE(w.cells.size(), g.args.size()) << "command " << at + i;
    for (size_t k = 0; k < w.cells.size(); k++) {
      const std::uint32_t bits = g.args[k].ui;
      EXPECT_EQ(bits, w.cells[k]) << "command " << at + i << " cell " << k << ": got "
                                  << show_cell(bits, w.floats) << ", expected "
                                  << show_cell(w.cells[k], w.floats);
    }
  }
}

#endif
