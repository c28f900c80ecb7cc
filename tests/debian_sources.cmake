# scripts/debian_sources, from which scripts/sdl12_mingw takes the Debian sources of SDL
# for Windows, on apt configurations that the test makes: on the build machine only.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME debian_sources
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/debian_sources_test.sh
                   ${PROJECT_SOURCE_DIR}/scripts/debian_sources)
  # 77: no apt on this machine
  set_tests_properties(debian_sources PROPERTIES SKIP_RETURN_CODE 77)
endif()
