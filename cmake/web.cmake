# The build for the browser and for Node.js, with Debian's emscripten: the libraries come from the prefix
# that tools/web-deps.sh fills (its last line prints it; `current` beside it points at the newest).
if(DEFINED ENV{ER_WEB_DEPS})
  set(er_web_deps_default $ENV{ER_WEB_DEPS})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(er_web_deps_default $ENV{XDG_CACHE_HOME}/enchanted-room/web-deps/current)
else()
  set(er_web_deps_default $ENV{HOME}/.cache/enchanted-room/web-deps/current)
endif()
set(ER_WEB_DEPS ${er_web_deps_default} CACHE PATH "The wasm libraries' prefix (bash tools/web-deps.sh builds it)")
if(NOT EXISTS ${ER_WEB_DEPS}/.complete)
  message(FATAL_ERROR "no wasm libraries in ${ER_WEB_DEPS}: run bash tools/web-deps.sh first")
endif()
set(deps ${ER_WEB_DEPS})

# emscripten's toolchain looks only inside its own sysroot; everything of ours is named here. Plain
# variables, not cached: a rebuilt set (under `current`) is picked up as it is.
set(SQLite3_INCLUDE_DIR ${deps}/include)
set(SQLite3_LIBRARY ${deps}/lib/libsqlite3.a)
set(TWEENY_INCLUDE_DIR ${deps}/include)
file(GLOB nlohmann_json_DIR LIST_DIRECTORIES true ${deps}/share/cmake/nlohmann_json ${deps}/lib/cmake/nlohmann_json)
set(GTest_DIR ${deps}/lib/cmake/GTest)
file(GLOB CLI11_DIR LIST_DIRECTORIES true ${deps}/share/cmake/CLI11 ${deps}/lib/cmake/CLI11)

# libc++ 13 keeps coroutines under std::experimental (engine/port/coroutine.hpp picks them); clang warns of
# that on every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The window's libraries, in link order. Static SDL2_image, _mixer and _ttf install no pkg-config files.
add_library(er_web_media INTERFACE)
target_include_directories(er_web_media SYSTEM INTERFACE ${deps}/include ${deps}/include/SDL2)
foreach(lib SDL2_ttf freetype SDL2_mixer SDL2_image png16 SDL2 avformat avcodec swscale swresample avutil z)
  target_link_libraries(er_web_media INTERFACE ${deps}/lib/lib${lib}.a)
endforeach()

# Under Node.js (the tests, the headless driver) the program sees the real file system. -sEXIT_RUNTIME
# makes main's return the process's exit status.
set(ER_WEB_NODE_LINK "SHELL:-s NODERAWFS=1" "SHELL:-s EXIT_RUNTIME=1" "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s ENVIRONMENT=node")

function(er_web_node_program target)
  target_link_options(${target} PRIVATE ${ER_WEB_NODE_LINK})
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/node_pid.cpp)
  target_link_options(${target} PRIVATE -Wl,--wrap=getpid)
endfunction()

# The program: under Node.js without the window code (the headless driver), or the page with it: the
# program's .js, .wasm and .data (the assets and the font) beside the page's own files in page/.
function(er_web_program target)
  if(NOT ER_BUILD_FRONT)
    er_web_node_program(${target})
    return()
  endif()
  set(page ${CMAKE_BINARY_DIR}/page)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page})
  # SDL2 built outside emcc's own port needs these two; a file keeps the shell from eating the `$`.
  file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  file(GLOB_RECURSE er_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  list(FILTER er_assets EXCLUDE REGEX "/assets/tools/")
  set(er_packed "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
      "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/tools")
  # The font the texts are drawn in: the one shipped among the assets, else Debian's DejaVu Sans.
  set(er_fonts ${er_assets})
  list(FILTER er_fonts INCLUDE REGEX "\\.ttf$")
  if(NOT er_fonts)
    list(APPEND er_packed "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/fonts/DejaVuSans.ttf")
  endif()
  target_link_options(${target} PRIVATE
    "SHELL:-s ENVIRONMENT=web" "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=67108864"
    "SHELL:-s FORCE_FILESYSTEM=1" -lidbfs.js
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json"
    "SHELL:-s EXPORTED_FUNCTIONS=[_main,_er_web_dump,_er_web_time,_er_web_wake]"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS,UTF8ToString]"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    ${er_packed})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js ${er_assets})
  file(GLOB er_web_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
  # The page's files, the icons drawn, and the service worker told which build it caches: again whenever
  # one of them or the program changes.
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/page.stamp
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web -DPAGE=${page} -P ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/page.stamp
    DEPENDS ${target} ${er_web_files} ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
    VERBATIM)
  add_custom_target(er_web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/page.stamp)
endfunction()
