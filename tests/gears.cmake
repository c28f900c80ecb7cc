# Tests of the gears demo: the scene and the front ends' logic link the demo's
# libraries; the end-to-end tests run the real programs.
include(${PROJECT_SOURCE_DIR}/examples/gears_libraries.cmake)

if(TARGET gears_scene_test)
  target_link_libraries(gears_scene_test PRIVATE gears_scene)
endif()
if(TARGET gears_front_test)
  target_link_libraries(gears_front_test PRIVATE gears_front_logic)
endif()
if(TARGET gears_icon_test)
  target_link_libraries(gears_icon_test PRIVATE gears_icon)
  target_compile_definitions(gears_icon_test PRIVATE
    GEARS_WIN_DIR="${PROJECT_SOURCE_DIR}/examples/gears_keyboard/win")
endif()

# The programs exist when the examples are built and SDL 1.2 is found (examples/
# decides the same way). These tests run them on the host; an ARM build runs its
# programs under the emulator instead (tests/emulated_programs.cmake), a Windows build
# under Wine (windows.cmake).
if(VEXA_EXAMPLES AND EXISTS ${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt)
  include(${PROJECT_SOURCE_DIR}/examples/find_sdl12.cmake)
endif()
if(TARGET gears_sdl_dependency)
  # Also for the target: gears_joystick.cmake runs it there under the emulator.
  add_executable(gears_shot_check ${CMAKE_CURRENT_SOURCE_DIR}/gears_shot_check.cpp)
  target_include_directories(gears_shot_check PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()
if(TARGET gears_sdl_dependency)
  # The programs' own code from SDL's event records to the view: the functions that
  # their loops call with SDL_PollEvent, fed with events made here. They call nothing
  # of SDL, so the test takes SDL's headers only; linking SDL would bring its main
  # wrapper into a Windows test program.
  add_executable(gears_sdl_input_test
    ${CMAKE_CURRENT_SOURCE_DIR}/gears_sdl_input.cpp
    ${PROJECT_SOURCE_DIR}/examples/gears/joystick_sdl_input.cpp
    ${PROJECT_SOURCE_DIR}/examples/gears_keyboard/keyboard_sdl_input.cpp)
  target_include_directories(gears_sdl_input_test PRIVATE
    $<TARGET_PROPERTY:gears_sdl_dependency,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_options(gears_sdl_input_test PRIVATE
    $<TARGET_PROPERTY:gears_sdl_dependency,INTERFACE_COMPILE_OPTIONS>)
  target_link_libraries(gears_sdl_input_test PRIVATE gears_front_logic GTest::gtest_main)
  gtest_discover_tests(gears_sdl_input_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endif()
if(TARGET gears_sdl_dependency AND NOT WIN32)
  # The keyboard front end's loop turn on SDL's dummy video driver, its picture checked
  # against the gears frame that gp2x_screen (tests/gears_fb.cmake) draws. Not on
  # Windows, where linking SDL brings its main wrapper along.
  add_executable(gears_keyboard_turn_test ${CMAKE_CURRENT_SOURCE_DIR}/gears_keyboard_turn.cpp)
  target_link_libraries(gears_keyboard_turn_test PRIVATE gears_keyboard gp2x_screen
                                                         GTest::gtest_main)
  gtest_discover_tests(gears_keyboard_turn_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endif()
if(TARGET gears_sdl_dependency AND NOT CMAKE_CROSSCOMPILING)
  add_test(NAME gears_sdl_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/gears_e2e.sh
                   $<TARGET_FILE:gears_sdl> $<TARGET_FILE:gears_shot_check>)
  # 77: Xvfb or another X tool is missing
  set_tests_properties(gears_sdl_e2e PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

  add_test(NAME gears_win_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/gears_win_e2e.sh $<TARGET_FILE:gears_win>)
  set_tests_properties(gears_win_e2e PROPERTIES TIMEOUT 200)
endif()

# gears_win's stand-in for SDL's main wrapper (every build but Windows's, where the
# real one is used) when the working folder's stdout.txt or stderr.txt cannot be made.
if(TARGET gears_sdl_dependency AND NOT WIN32)
  add_test(NAME sdl_main_standin_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sdl_main_standin_e2e.sh
                   $<TARGET_FILE:gears_win> ${CMAKE_CROSSCOMPILING_EMULATOR})
  set_tests_properties(sdl_main_standin_e2e PROPERTIES TIMEOUT 300)
endif()
