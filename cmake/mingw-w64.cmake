# What the Windows toolchain files share: cross-compiled with MinGW-w64 for the host
# VEXA_MINGW_HOST, tests run under Wine through VEXA_WINE_RUN.
# Float arithmetic in SSE2 registers, not in the x87 unit's wider ones, so that float
# results, and so pictures, are the same bytes as on the other targets. The C and C++
# runtimes are linked in statically: each program is one .exe. The compilers of the
# POSIX thread model: GoogleTest needs std::mutex, which the win32 model of g++ 12 lacks.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${VEXA_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEXA_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${VEXA_MINGW_HOST}-windres)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# SDL 1.2 for Windows, as scripts/setup --windows builds it (scripts/sdl12_mingw). An
# empty VEXA_CACHE counts as unset, as in the scripts.
if(NOT "$ENV{VEXA_CACHE}" STREQUAL "")
  set(VEXA_SDL12_MINGW $ENV{VEXA_CACHE}/${VEXA_SDL12_FOLDER})
else()
  set(VEXA_SDL12_MINGW $ENV{HOME}/.cache/vexa/${VEXA_SDL12_FOLDER})
endif()
# pkg-config sees that SDL alone, never the host's, and gives its static link line.
set(ENV{PKG_CONFIG_LIBDIR} ${VEXA_SDL12_MINGW}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)

set(CMAKE_FIND_ROOT_PATH /usr/${VEXA_MINGW_HOST} ${VEXA_SDL12_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/${VEXA_WINE_RUN})
