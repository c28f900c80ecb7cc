# Tests of the gears demo: the scene links the demo's library.
include(${PROJECT_SOURCE_DIR}/examples/gears_libraries.cmake)

if(TARGET gears_scene_test)
  target_link_libraries(gears_scene_test PRIVATE gears_scene)
endif()
