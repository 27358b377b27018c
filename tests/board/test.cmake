target_compile_definitions(${target} PRIVATE MARBLETON_SOURCE_DIR="${PROJECT_SOURCE_DIR}/src")
