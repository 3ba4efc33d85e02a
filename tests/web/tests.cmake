# The browser build in headless Chromium as a phone (label web). It tests build/web as
# scripts/web-build left it, and skips when there is none (.ci/run builds it first). The
# sanitizer builds leave it out: the browser runs the same build whichever tree drives it. A skip
# prints its reason ("SKIP: ..."), which scripts/test shows after the summary (scripts/skip-reasons).
if(NOT ZOODROP_SANITIZE)
  add_test(NAME web_browser
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/web/BrowserTest.sh ${CMAKE_SOURCE_DIR}/build/web
            $<TARGET_FILE:zoodrop-save> ${CMAKE_BINARY_DIR}/web-artefacts)
  set_tests_properties(web_browser PROPERTIES LABELS "web;e2e" SKIP_RETURN_CODE 77 TIMEOUT 400 RUN_SERIAL ON)
endif()
