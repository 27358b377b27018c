# Manual pages for every program under apps/, made from its --help by help2man at build time,
# and installed with it. Without help2man (or when the programs cannot run here) there are
# none, and the build says so.
include(GNUInstallDirs)

set(MARBLETON_MAN_marbleton "the Marbleton block-pushing puzzle game")
set(MARBLETON_MAN_marbleton-server "the Marbleton room server: lobbies, rooms and relayed calls")
set(MARBLETON_MAN_marbleton-bot "a headless Marbleton online player")
set(MARBLETON_MAN_marbleton-sim "runs Marbleton single-player matches headless and reports every turn")
set(MARBLETON_MAN_marbleton-loadgen "load generator for the Marbleton room server")
# Games have a section of their own; the rest are commands.
set(MARBLETON_MAN_SECTION_marbleton 6)

find_program(HELP2MAN help2man)
if(NOT HELP2MAN)
  message(STATUS "help2man not found: no manual pages")
  return()
endif()
if(CMAKE_CROSSCOMPILING)
  message(STATUS "cross-compiling: no manual pages, the programs cannot run here")
  return()
endif()

set(man_pages)
file(GLOB app_dirs LIST_DIRECTORIES true "${PROJECT_SOURCE_DIR}/apps/*")
foreach(dir IN LISTS app_dirs)
  get_filename_component(program "${dir}" NAME)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(section "${MARBLETON_MAN_SECTION_${program}}")
  if(NOT section)
    set(section 1)
  endif()
  set(page "${PROJECT_BINARY_DIR}/man/${program}.${section}")
  set(name "${MARBLETON_MAN_${program}}")
  if(NOT name)
    set(name "part of Marbleton")
  endif()
  # Extra sections (files, see also) for a page live beside the packaging.
  set(include_args)
  set(include_file "${PROJECT_SOURCE_DIR}/packaging/${program}.h2m")
  if(EXISTS "${include_file}")
    set(include_args --include "${include_file}")
  else()
    set(include_file)
  endif()
  # Sanitizer builds: a leak report at exit must not fail the page.
  add_custom_command(OUTPUT "${page}"
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/man"
                     COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=dummy
                             ${HELP2MAN} --no-info --no-discard-stderr --section ${section}
                             --version-string "${PROJECT_VERSION}" --name "${name}" ${include_args}
                             --output "${page}" "$<TARGET_FILE:${program}>"
                     DEPENDS ${program} ${include_file}
                     COMMENT "Manual page for ${program}" VERBATIM)
  list(APPEND man_pages "${page}")
  install(FILES "${page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endforeach()
add_custom_target(marbleton_man_pages ALL DEPENDS ${man_pages})
