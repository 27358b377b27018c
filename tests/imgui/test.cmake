# The ImGui layer is tested in a real SDL window on an X server the test starts (Xvfb).
target_link_libraries(${target} PRIVATE marbleton_imgui)
# The window loads the system's bus and GL driver libraries, which leave allocations behind at
# exit and are unloaded before the leak checker can name them: no leak check in a sanitizer
# build (the address and undefined-behaviour checks stay on).
list(APPEND test_properties ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
