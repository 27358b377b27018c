# What `cmake --install` places besides each program's own rules: the command-line programs,
# the room server's systemd unit and its settings file, and the manual pages.
include(GNUInstallDirs)

foreach(program marbleton-bot marbleton-sim marbleton-loadgen)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The unit's dir is under the prefix, where systemd looks for /usr and /usr/local alike.
set(MARBLETON_SYSTEMD_UNIT_DIR "lib/systemd/system" CACHE STRING "where the systemd unit goes, under the prefix")
# The settings file and the unit naming it (and the installed program) are placed at install
# time, when --prefix may still move them: the settings go to /etc for the prefix /usr, as
# GNUInstallDirs does at configure time, and under the prefix otherwise. The unit is written
# straight into the destination, so that installs into several staging folders at once never
# share a file in the build tree.
install(CODE "
  set(etc \"${CMAKE_INSTALL_SYSCONFDIR}\")
  if(NOT IS_ABSOLUTE \"\${etc}\")
    if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr/*$\")
      set(etc \"/\${etc}\")
    else()
      set(etc \"\${CMAKE_INSTALL_PREFIX}/\${etc}\")
    endif()
  endif()
  file(INSTALL DESTINATION \"\${etc}/marbleton\" TYPE FILE FILES \"${PROJECT_SOURCE_DIR}/packaging/marbleton-server.conf\")
  set(units \"${MARBLETON_SYSTEMD_UNIT_DIR}\")
  if(NOT IS_ABSOLUTE \"\${units}\")
    set(units \"\${CMAKE_INSTALL_PREFIX}/\${units}\")
  endif()
  set(MARBLETON_SERVER_BIN \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/marbleton-server\")
  set(MARBLETON_SERVER_CONF \"\${etc}/marbleton/marbleton-server.conf\")
  set(unit \"\$ENV{DESTDIR}\${units}/marbleton-server.service\")
  message(STATUS \"Installing: \${unit}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/marbleton-server.service.in\" \"\${unit}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${unit}\")
")

include(cmake/ManPages.cmake)
