# The gears frame benchmark links the gears scene; gears_frame_once draws one frame
# for callgrind_frame.sh to count.
include(${PROJECT_SOURCE_DIR}/examples/gears_libraries.cmake)

if(TARGET gears_bench)
  target_link_libraries(gears_bench PRIVATE gears_scene)
endif()

add_executable(gears_frame_once ${CMAKE_CURRENT_SOURCE_DIR}/gears_frame_once.cpp)
target_link_libraries(gears_frame_once PRIVATE gears_scene)
