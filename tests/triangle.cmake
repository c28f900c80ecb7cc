# Tests of the spinning triangle: the helpers and the program's title and frame need
# no display library (they also run in the ARM build, where the examples are off);
# the end-to-end test runs the real program.
include(${PROJECT_SOURCE_DIR}/examples/triangle_demo/triangle_libraries.cmake)

if(TARGET glu_helpers_test)
  target_link_libraries(glu_helpers_test PRIVATE glu_helpers)
endif()
if(TARGET triangle_test)
  target_link_libraries(triangle_test PRIVATE triangle_logic)
endif()

# The helpers' header must serve a plain C program.
add_executable(glu_helpers_c_check ${CMAKE_CURRENT_SOURCE_DIR}/glu_helpers_c_check.c)
target_link_libraries(glu_helpers_c_check PRIVATE glu_helpers)
set_target_properties(glu_helpers_c_check PROPERTIES LINKER_LANGUAGE CXX)
add_test(NAME glu_helpers_c_check COMMAND glu_helpers_c_check)

# The program exists when the examples are built and SDL 1.2 is found.
if(VEXA_EXAMPLES AND EXISTS ${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt)
  include(${PROJECT_SOURCE_DIR}/examples/find_sdl12.cmake)
endif()
if(TARGET gears_sdl_dependency)
  add_executable(triangle_shot_check ${CMAKE_CURRENT_SOURCE_DIR}/triangle_shot_check.cpp)
  target_include_directories(triangle_shot_check PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

  add_test(NAME triangle_demo_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/triangle_e2e.sh
                   $<TARGET_FILE:triangle_demo> $<TARGET_FILE:triangle_shot_check>)
  # 77: Xvfb or another X tool is missing
  set_tests_properties(triangle_demo_e2e PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
