# The demo code that needs no display library, as small static libraries: the gears
# scene with its renderer set-up and frame, the SDL front ends' shared logic, and the
# keyboard front end's input. Included by examples/, tests/ and bench/; whichever
# comes first defines the targets.
if(TARGET gears_scene)
  return()
endif()

set(GEARS_EXAMPLES_DIR ${CMAKE_CURRENT_LIST_DIR})

add_library(gears_scene STATIC
  ${GEARS_EXAMPLES_DIR}/gears/gears.cpp
  ${GEARS_EXAMPLES_DIR}/gears/gears_frame.cpp)
target_include_directories(gears_scene PUBLIC ${GEARS_EXAMPLES_DIR}/gears)
target_link_libraries(gears_scene PUBLIC vexa)

# The SDL front ends' logic without SDL: the frame-rate report (with output_mode.h,
# a header alone), the keyboard front end's input and the joystick front end's input.
add_library(gears_front_logic STATIC
  ${GEARS_EXAMPLES_DIR}/gears/frame_rate.cpp
  ${GEARS_EXAMPLES_DIR}/gears/joystick_input.cpp
  ${GEARS_EXAMPLES_DIR}/gears_keyboard/keyboard_input.cpp)
target_include_directories(gears_front_logic PUBLIC
  ${GEARS_EXAMPLES_DIR}/gears ${GEARS_EXAMPLES_DIR}/gears_keyboard)
target_link_libraries(gears_front_logic PUBLIC vexa)

# gears_win's icon, as the bytes of its .ico file.
add_library(gears_icon STATIC ${GEARS_EXAMPLES_DIR}/gears_keyboard/win/gears_icon.cpp)
target_include_directories(gears_icon PUBLIC ${GEARS_EXAMPLES_DIR}/gears_keyboard/win)
