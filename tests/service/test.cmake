# The service tests run the real marbleton-server as an operator would: with a settings file,
# under a notify socket, with JSON logs and its metrics endpoint; and install the build. Several
# instances share a real redis-server, with real clients and the real marbleton-bot.
find_path(MARBLETON_TEST_CIVETWEB_INCLUDE civetweb.h REQUIRED)
find_library(MARBLETON_TEST_CIVETWEB civetweb REQUIRED)
target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/server/TestClient.cpp"
                                 "${PROJECT_SOURCE_DIR}/tests/online/BotProcess.cpp")
target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/server" "${PROJECT_SOURCE_DIR}/tests/online"
                           "${MARBLETON_TEST_CIVETWEB_INCLUDE}")
target_link_libraries(${target} PRIVATE marbleton_net marbleton_server_lib marbleton_loadgen_lib
                      ${MARBLETON_TEST_CIVETWEB})
find_program(MARBLETON_SYSTEMD_ANALYZE systemd-analyze)
target_compile_definitions(${target} PRIVATE
  MARBLETON_SERVER_BIN="$<TARGET_FILE:marbleton-server>"
  MARBLETON_BOT_BIN="$<TARGET_FILE:marbleton-bot>"
  MARBLETON_SERVER_NOTIFIES=$<BOOL:$<TARGET_PROPERTY:marbleton-server,MARBLETON_HAVE_SYSTEMD>>
  MARBLETON_EXAMPLE_SETTINGS="${PROJECT_SOURCE_DIR}/packaging/marbleton-server.conf"
  MARBLETON_BUILD_DIR="${PROJECT_BINARY_DIR}"
  MARBLETON_CMAKE="${CMAKE_COMMAND}"
  MARBLETON_INSTALL_BINDIR="${CMAKE_INSTALL_FULL_BINDIR}"
  MARBLETON_INSTALL_SYSCONFDIR="${CMAKE_INSTALL_FULL_SYSCONFDIR}"
  MARBLETON_INSTALL_MANDIR="${CMAKE_INSTALL_FULL_MANDIR}"
  MARBLETON_INSTALL_UNITDIR="${CMAKE_INSTALL_PREFIX}/${MARBLETON_SYSTEMD_UNIT_DIR}"
  MARBLETON_SYSTEMD_ANALYZE="$<$<BOOL:${MARBLETON_SYSTEMD_ANALYZE}>:${MARBLETON_SYSTEMD_ANALYZE}>"
  MARBLETON_HAS_MAN_PAGES=$<TARGET_EXISTS:marbleton_man_pages>)
add_dependencies(${target} marbleton-server marbleton-bot)

# The metrics page of a real server after a real bot match, read by Prometheus' own parser
# from Python. Debian's python3 carries the parser; a python3 elsewhere on the path may not.
find_program(MARBLETON_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(MARBLETON_SYSTEM_PYTHON)
  execute_process(COMMAND "${MARBLETON_SYSTEM_PYTHON}" -c "import prometheus_client.parser"
                  RESULT_VARIABLE prometheus_missing OUTPUT_QUIET ERROR_QUIET)
endif()
if(MARBLETON_SYSTEM_PYTHON AND NOT prometheus_missing AND TARGET marbleton-bot)
  add_test(NAME MetricsPage.PrometheusParserReadsTheFiguresOfABotMatch
           COMMAND "${MARBLETON_SYSTEM_PYTHON}" "${CMAKE_CURRENT_SOURCE_DIR}/service/metrics_check.py"
                   --server "$<TARGET_FILE:marbleton-server>" --bot "$<TARGET_FILE:marbleton-bot>")
  set_tests_properties(MetricsPage.PrometheusParserReadsTheFiguresOfABotMatch PROPERTIES TIMEOUT 120)
else()
  message(STATUS "python3 with prometheus_client not found: the metrics page is not checked by its parser")
endif()
