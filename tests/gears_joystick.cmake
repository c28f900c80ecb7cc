# Tests of gears, the joystick front end: its input without SDL, and the real program
# end to end in a virtual X server with the console's menu program stood in.
include(${PROJECT_SOURCE_DIR}/examples/gears_libraries.cmake)

if(TARGET gears_joystick_input_test)
  target_link_libraries(gears_joystick_input_test PRIVATE gears_front_logic)
endif()

# The program exists when the examples are built and SDL 1.2 is found. A cross build
# runs it, and the screenshot check, under its emulator (in the ARM build, SDL's X11
# driver from the armel sysroot talks to the host's Xvfb).
if(VEXA_EXAMPLES AND EXISTS ${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt)
  include(${PROJECT_SOURCE_DIR}/examples/find_sdl12.cmake)
endif()
if(TARGET gears_sdl_dependency AND NOT WIN32)
  add_test(NAME gears_joystick_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/gears_joystick_e2e.sh
                   $<TARGET_FILE:gears> $<TARGET_FILE:gears_shot_check>
                   ${CMAKE_CROSSCOMPILING_EMULATOR})
  # 77: Xvfb or another X tool is missing, or the stand-in namespace cannot be made
  # COST: the longest test; started first, it overlaps the many short ones
  set_tests_properties(gears_joystick_e2e PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 COST 20)
endif()
