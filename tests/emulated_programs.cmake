# A cross build's programs, run under its emulator (the ARM build's qemu-arm with SDL's
# libraries from the armel sysroot): each for a few frames on SDL's dummy video
# driver, ended by a termination signal through SDL's quit event. A program joins with
# one add_test naming what it prints.
if(NOT CMAKE_CROSSCOMPILING OR NOT CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()

set(dummy_video_run bash ${CMAKE_CURRENT_SOURCE_DIR}/dummy_video_run.sh)
# "N frames in S secs, R frames per second." (R may be nan or inf)
set(frame_rate_line
    "^[0-9]+ frames in [0-9]+\\.[0-9]{6} secs, ([0-9]+\\.[0-9]{6}|nan|inf) frames per second\\.$")
# The final report counts the frames since the last one: some were drawn.
set(frames_drawn "^[1-9][0-9]* frames in ")

# The SDL programs exist when the examples are built and SDL 1.2 is found (examples/
# comes after tests/, so its targets are not there yet; examples/ decides the same way).
if(VEXA_EXAMPLES AND EXISTS ${PROJECT_SOURCE_DIR}/examples/CMakeLists.txt)
  include(${PROJECT_SOURCE_DIR}/examples/find_sdl12.cmake)
endif()

if(TARGET gears_sdl_dependency)
  add_test(NAME gears_sdl_emulated
           COMMAND ${dummy_video_run} --stdout ${frame_rate_line} --last ${frames_drawn}
                   -- ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:gears_sdl>)
  set_tests_properties(gears_sdl_emulated PROPERTIES TIMEOUT 120)
endif()
