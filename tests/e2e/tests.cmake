# End-to-end tests of the real binary in a real window under Xvfb (label e2e).
add_test(NAME e2e_logo_start
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/LogoStartTest.sh $<TARGET_FILE:zoodrop>)
set_tests_properties(e2e_logo_start PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL ON)
