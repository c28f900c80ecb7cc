# console_standins.sh itself, on which every test of the console programs relies to
# keep them off the machine's own devices and menu program. A host script: the same
# in every Linux build.
if(WIN32)
  return()
endif()
add_test(NAME console_standins_namespace
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/console_standins_namespace.sh)
# 77: no private mount namespace here (not root)
set_tests_properties(console_standins_namespace PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
