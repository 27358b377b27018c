# The sound output tests play through OpenAL Soft's file-writing backend, so no sound card is needed.
target_link_libraries(${target} PRIVATE marbleton_audio PkgConfig::MB_OPENAL PkgConfig::MB_SNDFILE)
