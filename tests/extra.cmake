# Tests of the gears demo: the scene, the front ends' logic and the icon link the
# demo's libraries.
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