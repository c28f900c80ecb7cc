# The console programs' code that the tests use too: the button word and the return
# to the menu (gp2x_console), the loop turn of the console gears front ends
# (gp2x_gears_turn) and our GP2X minimal library (gp2x_minimal, which calls the
# program's fillAudio). Included by examples/ and tests/; whichever comes first
# defines the targets.
if(TARGET gp2x_console)
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/gears_libraries.cmake)
find_package(Threads REQUIRED)

set(GP2X_EXAMPLES_DIR ${CMAKE_CURRENT_LIST_DIR})

add_library(gp2x_console STATIC
  ${GP2X_EXAMPLES_DIR}/gears_fb/button_word.cpp
  ${GP2X_EXAMPLES_DIR}/gears_fb/gp2x_menu.cpp)
target_include_directories(gp2x_console PUBLIC ${GP2X_EXAMPLES_DIR}/gears_fb)

add_library(gp2x_gears_turn STATIC ${GP2X_EXAMPLES_DIR}/gears_fb/gp2x_gears_turn.cpp)
target_link_libraries(gp2x_gears_turn PUBLIC gears_scene gp2x_console)

add_library(gp2x_minimal STATIC
  ${GP2X_EXAMPLES_DIR}/gp2x_minimal/gp2x_minimal.cpp
  ${GP2X_EXAMPLES_DIR}/gp2x_minimal/fb_device.cpp
  ${GP2X_EXAMPLES_DIR}/gp2x_minimal/sound_thread.cpp)
target_include_directories(gp2x_minimal PUBLIC ${GP2X_EXAMPLES_DIR}/gp2x_minimal)
# the I/O area lies at 0xC0000000, beyond a 32-bit off_t
target_compile_definitions(gp2x_minimal PRIVATE _FILE_OFFSET_BITS=64)
target_link_libraries(gp2x_minimal PRIVATE gp2x_console PUBLIC Threads::Threads)
