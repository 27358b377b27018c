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

# The desktop entry and the AppStream metainfo, validated as software centres read them.
find_program(MARBLETON_APPSTREAMCLI appstreamcli)
find_program(MARBLETON_DESKTOP_FILE_VALIDATE desktop-file-validate)
if(TARGET marbleton AND MARBLETON_APPSTREAMCLI AND MARBLETON_DESKTOP_FILE_VALIDATE)
  set(app_dir "${PROJECT_SOURCE_DIR}/apps/marbleton")
  set(app_id "$<TARGET_PROPERTY:marbleton,MARBLETON_APP_ID>")
  add_test(NAME DesktopMetadata.EntryAndMetainfoValidatePedantically
           COMMAND "${CMAKE_CURRENT_SOURCE_DIR}/platform/desktop-metadata.sh" "${MARBLETON_APPSTREAMCLI}"
                   "${MARBLETON_DESKTOP_FILE_VALIDATE}" "${PROJECT_BINARY_DIR}/apps/marbleton/${app_id}.metainfo.xml"
                   "${app_dir}/desktop/${app_id}.desktop")
elseif(TARGET marbleton)
  message(STATUS "appstreamcli or desktop-file-validate not found: the desktop metadata is not validated")
endif()
