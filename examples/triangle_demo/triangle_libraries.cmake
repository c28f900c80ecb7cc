# The spinning triangle's code that needs no display library, as small static
# libraries: the helpers (with their C header) and the program's title and frame.
# Included by examples/triangle_demo/ and by tests/ (also when the examples are off);
# whichever comes first defines the targets.
if(TARGET glu_helpers)
  return()
endif()

set(TRIANGLE_DEMO_DIR ${CMAKE_CURRENT_LIST_DIR})

add_library(glu_helpers STATIC ${TRIANGLE_DEMO_DIR}/glu_helpers.cpp)
target_include_directories(glu_helpers PUBLIC ${TRIANGLE_DEMO_DIR})
target_link_libraries(glu_helpers PUBLIC vexa)

add_library(triangle_logic STATIC
  ${TRIANGLE_DEMO_DIR}/triangle_title.cpp
  ${TRIANGLE_DEMO_DIR}/triangle_frame.cpp)
target_include_directories(triangle_logic PUBLIC ${TRIANGLE_DEMO_DIR})
target_link_libraries(triangle_logic PUBLIC glu_helpers)
