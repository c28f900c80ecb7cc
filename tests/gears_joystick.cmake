# Tests of gears, the joystick front end: its input without SDL, and the real program
# end to end in a virtual X server with the console's menu program stood in.
include(${PROJECT_SOURCE_DIR}/examples/gears_libraries.cmake)

if(TARGET gears_joystick_input_test)
  target_link_libraries(gears_joystick_input_test PRIVATE gears_front_logic)
endif()
