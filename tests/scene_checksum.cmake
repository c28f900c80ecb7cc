# The scene checksum test draws the gears scene as well as its random scenes.
include(${PROJECT_SOURCE_DIR}/examples/gears_libraries.cmake)

if(TARGET scene_checksum_test)
  target_link_libraries(scene_checksum_test PRIVATE gears_scene)
endif()
