add_dependencies(${target} marbleton-sim)
target_compile_definitions(${target} PRIVATE MARBLETON_SIM_BIN="$<TARGET_FILE:marbleton-sim>")
