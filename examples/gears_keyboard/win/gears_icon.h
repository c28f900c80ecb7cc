// gears_win's application icon: a red gear meshing with a green one, 32 x 32 pixels at
// 24 bits per pixel with a transparency mask, as the bytes of a Windows .ico file.
#ifndef VEXA_EXAMPLES_GEARS_ICON_H
#define VEXA_EXAMPLES_GEARS_ICON_H

#include <cstdint>
#include <vector>

inline constexpr int kIconSize = 32;
inline constexpr int kIconDirSize = 6;         // reserved, type 1 (icon), image count
inline constexpr int kIconDirEntrySize = 16;   // one per image
inline constexpr int kBitmapHeaderSize = 40;   // BITMAPINFOHEADER
inline constexpr int kIconXorSize = kIconSize * kIconSize * 3;  // rows of 96 bytes, no padding
inline constexpr int kIconAndSize = kIconSize * 4;              // rows of 32 bits
inline constexpr int kIconImageSize = kBitmapHeaderSize + kIconXorSize + kIconAndSize;
inline constexpr int kIconFileSize = kIconDirSize + kIconDirEntrySize + kIconImageSize;

std::vector<std::uint8_t> gears_icon_file();

#endif
