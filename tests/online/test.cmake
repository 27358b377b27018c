# The online tests run real devices and the real marbleton-bot against the real marbleton-server.
target_link_libraries(${target} PRIVATE marbleton_bot_lib marbleton_loadgen_lib)
target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/server")
target_compile_definitions(${target} PRIVATE MARBLETON_SERVER_BIN="$<TARGET_FILE:marbleton-server>"
                                             MARBLETON_BOT_BIN="$<TARGET_FILE:marbleton-bot>")
add_dependencies(${target} marbleton-server marbleton-bot)
# The lossy-link proxy of the server tests sits between a device and the server.
target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests/server/UdpProxy.cpp")
# The lossy link's match waits out ENet's resend intervals, which grow with the round trips it
# measures; tests running beside it on a loaded machine stretch those until ENet gives up.
set(serial_tests "LossyLink.*")
