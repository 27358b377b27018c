# The server tests start the real marbleton-server and talk to it with the real client library.
target_link_libraries(${target} PRIVATE marbleton_net marbleton_server_lib marbleton_loadgen_lib)
target_compile_definitions(${target} PRIVATE MARBLETON_SERVER_BIN="$<TARGET_FILE:marbleton-server>")
add_dependencies(${target} marbleton-server)
