# Tests of the spinning triangle: the helpers and the program's title and frame need
# no display library (they also run in the ARM build, where the examples are off);
# the end-to-end test runs the real program.
include(${PROJECT_SOURCE_DIR}/examples/triangle_demo/triangle_libraries.cmake)

if(TARGET glu_helpers_test)
  target_link_libraries(glu_helpers_test PRIVATE glu_helpers)
endif()

# The helpers' header must serve a plain C program.
add_executable(glu_helpers_c_check ${CMAKE_CURRENT_SOURCE_DIR}/glu_helpers_c_check.c)
target_link_libraries(glu_helpers_c_check PRIVATE glu_helpers)
set_target_properties(glu_helpers_c_check PROPERTIES LINKER_LANGUAGE CXX)
add_test(NAME glu_helpers_c_check COMMAND glu_helpers_c_check)

