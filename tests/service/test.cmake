# The service tests run a real redis-server, several real marbleton-server instances sharing it,
# real clients and the real marbleton-bot.
target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/server/TestClient.cpp"
                                 "${PROJECT_SOURCE_DIR}/tests/online/BotProcess.cpp")
target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/server" "${PROJECT_SOURCE_DIR}/tests/online")
target_link_libraries(${target} PRIVATE marbleton_net marbleton_server_lib marbleton_loadgen_lib)
target_compile_definitions(${target} PRIVATE MARBLETON_SERVER_BIN="$<TARGET_FILE:marbleton-server>"
                                             MARBLETON_BOT_BIN="$<TARGET_FILE:marbleton-bot>")
add_dependencies(${target} marbleton-server marbleton-bot)
