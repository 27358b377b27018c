# The browser build's page, driven in the machine's headless Chromium by puppeteer-core: added
# when emcc, chromium and node are installed. `make web` builds the page into build/web and
# installs puppeteer-core into tests/web; a case without them reports itself skipped.
find_program(MB_EMCC emcc)
find_program(MB_CHROMIUM NAMES chromium chromium-browser)
find_program(MB_NODE NAMES node nodejs)
if(NOT MB_EMCC OR NOT MB_CHROMIUM OR NOT MB_NODE)
  return()
endif()
set(web_page "${PROJECT_SOURCE_DIR}/build/web")
# One case of page-tests.js, with any further arguments it takes.
function(marbleton_web_test case)
  add_test(NAME web.${case} COMMAND "${MB_NODE}" "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/page-tests.js" ${case} "${web_page}"
                                    ${ARGN})
  set_tests_properties(web.${case} PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77 LABELS web
                       ENVIRONMENT "WEB_TEST_OUT=${CMAKE_CURRENT_BINARY_DIR}")
endfunction()
foreach(case page_shows_the_board autopilot_plays_a_match_to_its_end a_tap_selects_a_slot_once settings_survive_a_reload)
  marbleton_web_test(${case})
endforeach()
if(TARGET marbleton-server AND TARGET marbleton-bot)
  marbleton_web_test(a_browser_and_a_bot_play_online $<TARGET_FILE:marbleton-server> $<TARGET_FILE:marbleton-bot>)
endif()
