# Tests of the console programs (gears_fb, gears_minimal) and of our GP2X minimal
# library. The front ends' logic is tested in-process; the programs and the library
# only ever run inside console_standins.sh, on stand-in devices.
include(${PROJECT_SOURCE_DIR}/examples/gp2x_libraries.cmake)

if(TARGET gp2x_front_test)
  target_sources(gp2x_front_test PRIVATE ${PROJECT_SOURCE_DIR}/examples/gears_minimal/blit_rows.cpp)
  target_include_directories(gp2x_front_test PRIVATE ${PROJECT_SOURCE_DIR}/examples/gears_minimal)
  target_link_libraries(gp2x_front_test PRIVATE gp2x_gears_turn)
endif()

# The console programs and their stand-in devices are Linux's.
if(WIN32)
  return()
endif()

# The screen file of the stand-in /dev/fb0: the frame expected, the gears seen, a PPM.
add_library(gp2x_screen STATIC ${CMAKE_CURRENT_SOURCE_DIR}/gp2x_screen.cpp)
target_include_directories(gp2x_screen PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(gp2x_screen PUBLIC gears_scene)
add_executable(gp2x_frame_tool ${CMAKE_CURRENT_SOURCE_DIR}/gp2x_frame_tool.cpp)
target_link_libraries(gp2x_frame_tool PRIVATE gp2x_screen)

# gears_fb followed frame by frame while its buttons are pressed and released: the
# stepper, preloaded into it, stops it at every turn's button read.
add_executable(gears_fb_follower ${CMAKE_CURRENT_SOURCE_DIR}/gears_fb_follower.cpp)
target_link_libraries(gears_fb_follower PRIVATE gp2x_screen gp2x_console)
target_compile_definitions(gears_fb_follower PRIVATE _FILE_OFFSET_BITS=64)
add_library(gears_fb_turn_stepper MODULE ${CMAKE_CURRENT_SOURCE_DIR}/gears_fb_turn_stepper.c)
target_link_libraries(gears_fb_turn_stepper PRIVATE ${CMAKE_DL_LIBS})

# Preloaded stand-ins: the frame-buffer and sound requests answered (and the device
# paths refused unless a test set them up); large allocations failing.
add_library(gp2x_device_standin MODULE ${CMAKE_CURRENT_SOURCE_DIR}/gp2x_device_standin.c)
target_link_libraries(gp2x_device_standin PRIVATE ${CMAKE_DL_LIBS})
add_library(no_large_alloc MODULE ${CMAKE_CURRENT_SOURCE_DIR}/no_large_alloc.c)

# The scripts' arguments after the program: these, then the emulator that runs the
# build's programs, tools and preloads (a cross build's; nothing on the host).
set(GP2X_STANDIN_TOOLS
    $<TARGET_FILE:gp2x_device_standin> $<TARGET_FILE:no_large_alloc>
    $<TARGET_FILE:gp2x_frame_tool> $<BOOL:${VEXA_SANITIZE}> ${CMAKE_CROSSCOMPILING_EMULATOR})

add_executable(gp2x_minimal_probe ${CMAKE_CURRENT_SOURCE_DIR}/gp2x_minimal_probe.cpp)
target_link_libraries(gp2x_minimal_probe PRIVATE gp2x_minimal)

# A cross build without an emulator cannot run them.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()
add_test(NAME gp2x_minimal_standins
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/gp2x_minimal_standins.sh
                 $<TARGET_FILE:gp2x_minimal_probe> ${GP2X_STANDIN_TOOLS})

# The programs exist when the examples are built.
if(VEXA_EXAMPLES AND EXISTS ${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt)
  add_test(NAME gears_fb_standins
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/gears_fb_standins.sh
                   $<TARGET_FILE:gears_fb> $<TARGET_FILE:gears_fb_follower>
                   $<TARGET_FILE:gears_fb_turn_stepper> ${GP2X_STANDIN_TOOLS})
  add_test(NAME gears_minimal_standins
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/gears_minimal_standins.sh
                   $<TARGET_FILE:gears_minimal> ${GP2X_STANDIN_TOOLS})
endif()
foreach(test gp2x_minimal_standins gears_fb_standins gears_minimal_standins)
  if(TEST ${test})
    # 77: no private mount namespace here (not root). COST: these take seconds (more
    # under an emulator); started first, they overlap the many short tests.
    set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 COST 10)
  endif()
endforeach()
