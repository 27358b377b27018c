# Writes OUTPUT, the definition of BuildVersion(): VERSION, and the commit when SOURCE_DIR is a
# git checkout. Run with cmake -P at every build; it only reads the repository (no index refresh,
# which would take git's lock while someone commits).
set(text "${VERSION}")
find_package(Git QUIET)
if(DEFINED ENV{MARBLETON_GIT_COMMIT})
  # A copy of a checkout (the Debian package's build) is told the commit it was copied from.
  if(NOT "$ENV{MARBLETON_GIT_COMMIT}" STREQUAL "")
    string(APPEND text " (git $ENV{MARBLETON_GIT_COMMIT})")
  endif()
elseif(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  set(ENV{GIT_OPTIONAL_LOCKS} 0)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed AND commit)
    string(APPEND text " (git ${commit})")
  endif()
endif()
set(content "// Made at build time by cmake/BuildVersion.cmake.\n#include \"CommandLine.h\"\n\nconst char* mb::cli::BuildVersion() { return \"${text}\"; }\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
