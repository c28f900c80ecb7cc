# The picture checksum test draws the gears scene's frames and the spinning triangle's.
include(${PROJECT_SOURCE_DIR}/examples/gears_libraries.cmake)
include(${PROJECT_SOURCE_DIR}/examples/triangle_demo/triangle_libraries.cmake)

if(TARGET picture_checksum_test)
  target_link_libraries(picture_checksum_test PRIVATE gears_scene triangle_logic)
endif()
