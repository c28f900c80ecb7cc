# Tests of the gears demo: the scene and the front ends' logic link the demo's
# libraries.
include(${PROJECT_SOURCE_DIR}/examples/gears_libraries.cmake)

if(TARGET gears_scene_test)
  target_link_libraries(gears_scene_test PRIVATE gears_scene)
endif()
if(TARGET gears_front_test)
  target_link_libraries(gears_front_test PRIVATE gears_front_logic)
endif()