target_link_libraries(${target} PRIVATE marbleton_art)
# The tool is run as a user would run it (the install rules make the icons with it).
add_dependencies(${target} marbleton-art)
target_compile_definitions(${target} PRIVATE MARBLETON_ART_TOOL="$<TARGET_FILE:marbleton-art>")
