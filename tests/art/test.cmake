target_link_libraries(${target} PRIVATE marbleton_art)
