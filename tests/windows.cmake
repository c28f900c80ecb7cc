# The Windows build, run under Wine (cmake/i686-w64-mingw32.cmake): GoogleTest's
# death tests check their messages with the same regular expressions as elsewhere, and
# gears_win.exe is tested as the Windows program it is.
if(NOT WIN32)
  return()
endif()

if(TARGET gtest)
  target_sources(gtest PRIVATE ${CMAKE_CURRENT_LIST_DIR}/win/posix_regex.cpp)
  target_include_directories(gtest BEFORE PUBLIC ${CMAKE_CURRENT_LIST_DIR}/win)
  target_compile_definitions(gtest PUBLIC GTEST_HAS_POSIX_RE=1)
endif()
