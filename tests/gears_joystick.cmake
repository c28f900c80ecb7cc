# Tests of gears, the joystick front end: its input without SDL, and the real program
# end to end in a virtual X server with the console's menu program stood in.
include(${PROJECT_SOURCE_DIR}/examples/gears_libraries.cmake)

if(TARGET gears_joystick_input_test)
  target_link_libraries(gears_joystick_input_test PRIVATE gears_front_logic)
endif()

# The program exists when the examples are built and SDL 1.2 is found.
if(VEXA_EXAMPLES AND EXISTS ${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt)
  include(${PROJECT_SOURCE_DIR}/examples/find_sdl12.cmake)
endif()
if(TARGET gears_sdl_dependency)
  add_test(NAME gears_joystick_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/gears_joystick_e2e.sh
                   $<TARGET_FILE:gears> $<TARGET_FILE:gears_shot_check>)
  # 77: Xvfb or another X tool is missing, or the stand-in namespace cannot be made
  set_tests_properties(gears_joystick_e2e PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
