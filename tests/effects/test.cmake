# With the desktop client built, the effects are also checked on screen: a cascade drawn by
# the real renderer on a private Xvfb display.
if(TARGET marbleton_sdl)
  target_link_libraries(${target} PRIVATE marbleton_sdl)
  target_sources(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/support/XvfbServer.cpp")
  target_compile_definitions(${target} PRIVATE MARBLETON_EFFECTS_ON_SCREEN=1)
endif()
