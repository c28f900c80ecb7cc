// The console's button word: 32 bits, one per control, 1 while it is pressed. It is
// built from three 16-bit registers of the I/O area, which read 0 for a pressed control.
#ifndef VEXA_EXAMPLES_BUTTON_WORD_H
#define VEXA_EXAMPLES_BUTTON_WORD_H

#include <cstddef>
#include <cstdint>

// The I/O register area: its physical address (the offset into /dev/mem) and size.
inline constexpr std::uint32_t kIoAreaAddress = 0xC0000000u;
inline constexpr std::size_t kIoAreaBytes = 0x10000;

// Byte offsets of the button registers in the area.
inline constexpr std::size_t kDirectionRegister = 0x1198;  // low byte: the eight direction lines
inline constexpr std::size_t kButtonRegister = 0x1184;     // high byte: bits 8-15 of the word
inline constexpr std::size_t kMoreButtonsRegister = 0x1186;  // bits 16-31 of the word

// The bits that the gears front ends use.
inline constexpr std::uint32_t kButtonUp = 1u << 0;
inline constexpr std::uint32_t kButtonLeft = 1u << 2;
inline constexpr std::uint32_t kButtonDown = 1u << 4;
inline constexpr std::uint32_t kButtonRight = 1u << 6;
inline constexpr std::uint32_t kButtonEnd = 1u << 9;

// The direction lines as read (0 = pressed). The even lines are the four directions;
// each odd one lies between its two even neighbours (line 7 between 6 and 0). A
// diagonal pressed alone reads as its two neighbours instead; with any other line it
// stays as it is.
constexpr std::uint32_t fold_lone_diagonal(std::uint32_t lines) {
  switch (lines) {
    case 0xFD: return 0xFA;  // line 1 alone: lines 0 and 2
    case 0xF7: return 0xEB;  // line 3 alone: lines 2 and 4
    case 0xDF: return 0xAF;  // line 5 alone: lines 4 and 6
    case 0x7F: return 0xBE;  // line 7 alone: lines 6 and 0
    default: return lines;
  }
}

// The word from the area mapped at `io_regs`: three volatile 16-bit reads, in the order
// 0x1198, 0x1184, 0x1186. The low byte of 0x1184 never shows.
std::uint32_t gp2x_button_word(const volatile std::uint16_t* io_regs);

#endif
