# The desktop client's tests open real windows on a private Xvfb display of their own.
find_package(X11 REQUIRED)
# X11 to read a window back as the display server holds it.
target_link_libraries(${target} PRIVATE marbleton_sdl X11::X11)
if(TARGET marbleton)
  add_dependencies(${target} marbleton)
  set(app_id "$<TARGET_PROPERTY:marbleton,MARBLETON_APP_ID>")
  target_compile_definitions(${target} PRIVATE MARBLETON_PROGRAM="$<TARGET_FILE:marbleton>"
    MARBLETON_APP_ID="${app_id}"
    MARBLETON_DESKTOP_ENTRY="${PROJECT_SOURCE_DIR}/apps/marbleton/desktop/${app_id}.desktop")
endif()
target_sources(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/support/XvfbServer.cpp"
                                 "${CMAKE_CURRENT_SOURCE_DIR}/support/WindowReadBack.cpp")
