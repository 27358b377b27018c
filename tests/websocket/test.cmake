# The WebSocket tests run the real marbleton-server with its WebSocket listener and web root,
# real clients over both links, and the real marbleton-bot.
target_link_libraries(${target} PRIVATE marbleton_net_beast marbleton_server_lib marbleton_loadgen_lib)
target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/server" "${PROJECT_SOURCE_DIR}/tests/online")
target_compile_definitions(${target} PRIVATE MARBLETON_SERVER_BIN="$<TARGET_FILE:marbleton-server>"
                                             MARBLETON_BOT_BIN="$<TARGET_FILE:marbleton-bot>")
add_dependencies(${target} marbleton-server marbleton-bot)
target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/server/TestClient.cpp"
                                 "${PROJECT_SOURCE_DIR}/tests/online/BotProcess.cpp")
