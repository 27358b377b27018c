# The browser build: the game's client compiled with emscripten into index.html, marbleton.js,
# marbleton.wasm and marbleton.data (`make web` drives it: tools/web-build.sh). It compiles the
# same sources as the desktop client, less what the browser cannot have: ENet (the browser's
# link is a WebSocket), cairo (the pictures come drawn at build time), libsndfile (SDL reads the
# WAV files), fontconfig (the font sits in the data file) and the Dear ImGui diagnostics.
set(MARBLETON_WEB_PREFIX "" CACHE PATH "where tools/web-deps.sh installed SDL2, SDL2_ttf and FreeType")
set(MARBLETON_WEB_DATA "" CACHE PATH "the folder packed into the data file (assets, art, fonts)")
set(MARBLETON_WEB_THIRD_PARTY "" CACHE PATH "header-only libraries copied from the build machine (nlohmann, stb)")
if(NOT MARBLETON_WEB_PREFIX OR NOT MARBLETON_WEB_DATA OR NOT MARBLETON_WEB_THIRD_PARTY)
  message(FATAL_ERROR "the browser build needs MARBLETON_WEB_PREFIX, MARBLETON_WEB_DATA and MARBLETON_WEB_THIRD_PARTY; run `make web`")
endif()

file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/*.cpp")
list(FILTER web_sources EXCLUDE REGEX "/src/net/Enet[^/]*\\.cpp$")
list(FILTER web_sources EXCLUDE REGEX "/src/net/beast/")
list(FILTER web_sources EXCLUDE REGEX "/src/platform/sdl/(art|imgui)/")
list(FILTER web_sources EXCLUDE REGEX "/src/platform/sdl/audio/SoundFile\\.cpp$")
list(FILTER web_sources EXCLUDE REGEX "/src/diagnostics/imgui/")

# Exceptions are caught (the replay and scenario readers rely on it); everything else is lean.
set(web_flags -O2 -g0 -sDISABLE_EXCEPTION_CATCHING=0)

add_executable(marbleton ${web_sources} "${PROJECT_SOURCE_DIR}/apps/marbleton-web/main.cpp"
               "${PROJECT_SOURCE_DIR}/apps/marbleton-web/PageOptions.cpp" "${PROJECT_SOURCE_DIR}/apps/marbleton-web/PageProbe.cpp")
set_target_properties(marbleton PROPERTIES SUFFIX ".html")
# SDL2's headers as -I, ahead of the SDL 1 headers emscripten's own system folders carry.
target_include_directories(marbleton PRIVATE "${PROJECT_SOURCE_DIR}/src" "${MARBLETON_WEB_PREFIX}/include/SDL2")
target_include_directories(marbleton SYSTEM PRIVATE "${MARBLETON_WEB_PREFIX}/include" "${MARBLETON_WEB_THIRD_PARTY}")
target_compile_definitions(marbleton PRIVATE MARBLETON_ASSET_DIR="/assets" MARBLETON_MAKER_ADDRESS="https://marbleton.example/"
                           MARBLETON_HAS_AUDIO=1 MARBLETON_HAS_PACKED_ART=1)
target_compile_options(marbleton PRIVATE ${web_flags})
marbleton_warnings(marbleton)

set(web_shell "${PROJECT_SOURCE_DIR}/apps/marbleton-web/shell.html")
set(web_prejs "${PROJECT_SOURCE_DIR}/apps/marbleton-web/page.js")
target_link_libraries(marbleton PRIVATE "${MARBLETON_WEB_PREFIX}/lib/libSDL2_ttf.a" "${MARBLETON_WEB_PREFIX}/lib/libfreetype.a"
                      "${MARBLETON_WEB_PREFIX}/lib/libSDL2.a")
target_link_options(marbleton PRIVATE ${web_flags} -lopenal -lidbfs.js -lwebsocket.js -sENVIRONMENT=web -sMINIFY_HTML=0
                    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
                    -sEXPORTED_FUNCTIONS=_main,_marbleton_web_type,_marbleton_web_key,_marbleton_web_report,_marbleton_web_text_focused
                    -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,UTF8ToString
                    "--shell-file=${web_shell}" "--pre-js=${web_prejs}"
                    "--preload-file=${MARBLETON_WEB_DATA}@/")
set_property(TARGET marbleton APPEND PROPERTY LINK_DEPENDS "${web_shell}" "${web_prejs}")
