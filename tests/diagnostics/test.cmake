# The diagnostics tests talk to the real marbleton-server, and draw the windows with Dear ImGui
# in a real SDL window on a private Xvfb display for their screenshots.
target_link_libraries(${target} PRIVATE marbleton_loadgen_lib)
target_compile_definitions(${target} PRIVATE MARBLETON_SERVER_BIN="$<TARGET_FILE:marbleton-server>")
add_dependencies(${target} marbleton-server)
if(TARGET marbleton_diagnostics_imgui AND TARGET marbleton_sdl)
  target_link_libraries(${target} PRIVATE marbleton_diagnostics_imgui marbleton_sdl)
  target_compile_definitions(${target} PRIVATE MARBLETON_HAS_DIAGNOSTICS_GUI=1)
  target_sources(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/support/XvfbServer.cpp")
endif()
# The window of the pictures loads the system's bus and font libraries, which leave allocations
# behind at exit: no leak check in a sanitizer build (the address and undefined-behaviour checks
# stay on). Takes effect where the test folder's properties are honoured.
list(APPEND test_properties ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
