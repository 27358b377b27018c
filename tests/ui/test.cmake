# The friends-game walk runs two headless programs against the real room server.
target_link_libraries(${target} PRIVATE marbleton_loadgen_lib)
target_compile_definitions(${target} PRIVATE MARBLETON_SERVER_BIN="$<TARGET_FILE:marbleton-server>")
add_dependencies(${target} marbleton-server)
