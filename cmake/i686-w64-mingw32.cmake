# Windows x86 (32-bit), the Windows program's own target; tests run under Wine's
# 32-bit loader.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VEXA_MINGW_HOST i686-w64-mingw32)
set(VEXA_SDL12_FOLDER sdl12-mingw)
set(VEXA_WINE_RUN wine-run)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
