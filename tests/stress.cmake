# The random-interface stress test: a generator of valid call sequences checked against a
# model of the renderer's state, one process per seed. CTest runs a fixed set of seeds in
# every build; scripts/stress runs any number, and builds the libFuzzer target.
option(VEXA_FUZZ "Build the stress generator as a libFuzzer target (needs clang)" OFF)

# One POSIX process per seed (fork, alarm): Linux builds, the console's included.
if(WIN32)
  return()
endif()

file(GLOB VEXA_STRESS_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/stress/*.cpp)
list(FILTER VEXA_STRESS_SOURCES EXCLUDE REGEX "stress_(main|fuzz)\\.cpp$")
add_library(vexa_stress_generator STATIC ${VEXA_STRESS_SOURCES})
target_include_directories(vexa_stress_generator PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/stress
                           PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(vexa_stress_generator PUBLIC vexa)

add_executable(vexa_stress ${CMAKE_CURRENT_SOURCE_DIR}/stress/stress_main.cpp)
target_link_libraries(vexa_stress PRIVATE vexa_stress_generator)
add_test(NAME stress COMMAND vexa_stress --seeds 1-600 --calls 3000 --jobs 4)
set_tests_properties(stress PROPERTIES TIMEOUT 600)

if(VEXA_FUZZ)
  # Coverage for the fuzzer in the renderer and the generator, the driver in the target.
  target_compile_options(vexa PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(vexa_stress_generator PRIVATE -fsanitize=fuzzer-no-link)
  add_executable(vexa_stress_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/stress/stress_fuzz.cpp)
  target_link_libraries(vexa_stress_fuzz PRIVATE vexa_stress_generator)
  target_link_options(vexa_stress_fuzz PRIVATE -fsanitize=fuzzer)
endif()
