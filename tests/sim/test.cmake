add_dependencies(${target} marbleton-sim)
target_compile_definitions(${target} PRIVATE MARBLETON_SIM_BIN="$<TARGET_FILE:marbleton-sim>")
target_compile_definitions(${target} PRIVATE MARBLETON_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/sim/golden")
