# The Windows builds, run under Wine (cmake/i686-w64-mingw32.cmake, and
# cmake/x86_64-w64-mingw32.cmake where 32-bit programs cannot run): GoogleTest's
# death tests check their messages with the same regular expressions as elsewhere, and
# gears_win.exe is tested as the Windows program it is.
if(NOT WIN32)
  return()
endif()

if(TARGET gtest)
  add_library(posix_regex STATIC ${CMAKE_CURRENT_LIST_DIR}/win/posix_regex.cpp)
  target_include_directories(posix_regex PUBLIC ${CMAKE_CURRENT_LIST_DIR}/win)
  target_link_libraries(gtest PUBLIC posix_regex)
  target_compile_definitions(gtest PUBLIC GTEST_HAS_POSIX_RE=1)
endif()

# gears_win.exe as built here: SDL's real main wrapper, the program file and its icon. The
# program is built whenever the examples are (examples/ stops a Windows build without
# SDL 1.2 for Windows).
if(TARGET gears_sdl_dependency)
  add_test(NAME gears_win_wine_e2e
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/gears_win_wine_e2e.sh
                   $<TARGET_FILE:gears_win> $<TARGET_FILE:gears_shot_check>
                   ${CMAKE_CROSSCOMPILING_EMULATOR})
  # 77: Xvfb, an X tool or Wine is missing. The test ends itself at its deadline of 240 s,
  # with what it started: CTest's TIMEOUT, past it, would end the test alone.
  set_tests_properties(gears_win_wine_e2e PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(gears_win_format pei-x86-64)
  else()
    set(gears_win_format pei-i386)
  endif()
  add_test(NAME gears_win_exe
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/gears_win_exe.sh $<TARGET_FILE:gears_win>
                   ${PROJECT_SOURCE_DIR}/examples/gears_keyboard/win/gears_win.ico
                   ${CMAKE_OBJDUMP} ${gears_win_format})
  set_tests_properties(gears_win_exe PROPERTIES SKIP_RETURN_CODE 77)
endif()
