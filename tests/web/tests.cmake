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
# The game server with two browser profiles and a desktop game (SQLite, then PostgreSQL): scores
# on one board, a cloud save loaded on a phone linked by transfer code. It needs zoodrop-server in
# the same build tree and skips, saying so, without it.
if(NOT ZOODROP_SANITIZE)
  add_test(NAME web_services
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/web/ServicesTest.sh
            "$<$<TARGET_EXISTS:zoodrop-server>:$<TARGET_FILE_DIR:zoodrop>/zoodrop-server>"
            $<TARGET_FILE:zoodrop> $<TARGET_FILE:zoodrop-save> ${CMAKE_SOURCE_DIR}/build/web
            ${CMAKE_BINARY_DIR}/web-artefacts/services)
  set_tests_properties(web_services PROPERTIES LABELS "web;e2e" SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL ON)
endif()

# The same build's core path (start, taps, a turn stored and read back over a reload, the
# service worker's offline reload, no console error) in Firefox and in WebKit, the engine of
# the phones' Safari, both shown on an Xvfb display of their own.
if(NOT ZOODROP_SANITIZE)
  foreach(engine firefox webkit)
    add_test(NAME web_${engine}
      COMMAND bash ${CMAKE_SOURCE_DIR}/tests/web/EngineTest.sh ${engine} ${CMAKE_SOURCE_DIR}/build/web
              $<TARGET_FILE:zoodrop-save> ${CMAKE_BINARY_DIR}/web-artefacts)
    set_tests_properties(web_${engine} PROPERTIES LABELS "web;e2e" SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL ON)
  endforeach()
endif()
