/*
 * Builds the button word from the mapped I/O registers.
 */
#include "button_word.h"

namespace {

std::uint32_t read_register(const volatile std::uint16_t* io_regs, std::size_t offset) {
  // Byte offset to 16-bit index, e.g. 0x1198 gives element 0x8CC.
  return io_regs[offset / 2];
}

}  // namespace

std::uint32_t gp2x_button_word(const volatile std::uint16_t* io_regs) {
  const std::uint32_t lines = fold_lone_diagonal(read_register(io_regs, kDirectionRegister) & 0xFFu);
  const std::uint32_t buttons = read_register(io_regs, kButtonRegister) & 0xFF00u;
  const std::uint32_t more_buttons = read_register(io_regs, kMoreButtonsRegister);
  return ~(lines | buttons | (more_buttons << 16));  // the registers read 0 for pressed
}
