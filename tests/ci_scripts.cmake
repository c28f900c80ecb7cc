# The scripts that run the tests of every build: the runner of the Windows test programs
# under Wine (cmake/wine-run, with a stand-in Wine) and what makes Wine ready for them
# (cmake/wine-prefix). On the build machine only.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME wine_run
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine_run_test.sh ${PROJECT_SOURCE_DIR}/cmake/wine-run)
  set_tests_properties(wine_run PROPERTIES TIMEOUT 300)
endif()
