# Windows x64: the same build as for Windows x86, for machines that cannot run 32-bit
# x86 programs; tests run under Wine's 64-bit loader.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(VEXA_MINGW_HOST x86_64-w64-mingw32)
set(VEXA_SDL12_FOLDER sdl12-mingw64)
set(VEXA_WINE_RUN wine64-run)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
