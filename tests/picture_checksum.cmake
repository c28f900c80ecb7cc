# The picture checksum test draws the gears scene's frames.
include(${PROJECT_SOURCE_DIR}/examples/gears_libraries.cmake)

if(TARGET picture_checksum_test)
  target_link_libraries(picture_checksum_test PRIVATE gears_scene)
endif()
