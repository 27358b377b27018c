# The tutorial is also played through the desktop client's real window, on a private Xvfb display.
target_link_libraries(${target} PRIVATE marbleton_sdl)
target_sources(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/support/XvfbServer.cpp")
