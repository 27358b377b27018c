# The five programs' command lines, run as a person would from a shell.
target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/service/RunProgram.cpp")
target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/service")
set(cli_programs marbleton-server marbleton-bot marbleton-sim marbleton-loadgen)
if(TARGET marbleton)
  list(APPEND cli_programs marbleton)
  target_compile_definitions(${target} PRIVATE MARBLETON_GAME_BIN="$<TARGET_FILE:marbleton>")
endif()
target_compile_definitions(${target} PRIVATE
  MARBLETON_SERVER_BIN="$<TARGET_FILE:marbleton-server>"
  MARBLETON_BOT_BIN="$<TARGET_FILE:marbleton-bot>"
  MARBLETON_SIM_BIN="$<TARGET_FILE:marbleton-sim>"
  MARBLETON_LOADGEN_BIN="$<TARGET_FILE:marbleton-loadgen>"
  MARBLETON_VERSION="${PROJECT_VERSION}")
add_dependencies(${target} ${cli_programs})
