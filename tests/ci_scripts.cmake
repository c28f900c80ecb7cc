# The scripts that run the tests of every build: the check that each build ran the tests
# it should (scripts/check_test_names), and the runner of the Windows test programs under
# Wine (cmake/wine-run, with a stand-in Wine). On the build machine only.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME check_test_names
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_test_names_test.sh
                   ${PROJECT_SOURCE_DIR}/scripts/check_test_names)
  add_test(NAME wine_run
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine_run_test.sh ${PROJECT_SOURCE_DIR}/cmake/wine-run)
  set_tests_properties(wine_run PROPERTIES TIMEOUT 300)
endif()
