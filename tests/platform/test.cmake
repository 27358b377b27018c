# The desktop client's tests open real windows on a private Xvfb display of their own.
target_link_libraries(${target} PRIVATE marbleton_sdl)
if(TARGET marbleton)
  add_dependencies(${target} marbleton)
  target_compile_definitions(${target} PRIVATE MARBLETON_PROGRAM="$<TARGET_FILE:marbleton>")
endif()
target_sources(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/support/XvfbServer.cpp")
