# The web build (emcmake, Debian's emscripten): the same engine, framework and game sources as
# the desktop, with the libraries scripts/web-libs.sh builds from Debian's sources. It makes
#   lapidary_node  the headless game for node (files through the real file system), which runs
#                  the same scripts and writes the same reports and records as the desktop build;
#   lapidary_web   the browser page's program (index.js, .wasm, .data in LAPIDARY_WEB_PAGE),
#                  from app/web_main.cpp and host/platform/web/*.cpp; web/build_site.mjs makes
#                  the site around it (web/index.html, the manifest, the service worker).
# No SDL, desktop GL or developer overlay in either. scripts/web.sh drives all of it.

set(LAPIDARY_WEB_LIBS "${CMAKE_BINARY_DIR}/libs" CACHE PATH "Where scripts/web-libs.sh built the libraries")
# What emscripten makes for the page (index.js, .wasm, .data); web/build_site.mjs turns it into
# the site (scripts/web.sh does).
set(LAPIDARY_WEB_PAGE "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page's built files go")
if(NOT EXISTS "${LAPIDARY_WEB_LIBS}/stamp")
  message(FATAL_ERROR "The web libraries are not built in ${LAPIDARY_WEB_LIBS}: run "
    "scripts/web-libs.sh ${LAPIDARY_WEB_LIBS} first (scripts/web.sh does)")
endif()

include(cmake/warnings.cmake)

# Exceptions are off by default in emscripten; the game reports bad files by throwing.
add_library(lapidary_deps INTERFACE)
target_include_directories(lapidary_deps INTERFACE ${CMAKE_SOURCE_DIR})
target_include_directories(lapidary_deps SYSTEM INTERFACE "${LAPIDARY_WEB_LIBS}/include")
target_compile_definitions(lapidary_deps INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL
  LAPIDARY_FONT_PATH="/assets/fonts/DejaVuSans.ttf")
target_compile_options(lapidary_deps INTERFACE -fexceptions)
target_link_options(lapidary_deps INTERFACE -fexceptions -sALLOW_MEMORY_GROWTH=1)

# Object libraries: every object goes into the program, so the components that register
# themselves from static initialisers are all there (what the desktop's whole archives do).
function(lapidary_web_objects name)
  set(sources "")
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/host/platform/")
  add_library(${name} OBJECT ${sources})
  target_compile_options(${name} PRIVATE ${LAPIDARY_WARNINGS})
  target_link_libraries(${name} PUBLIC lapidary_deps)
endfunction()

lapidary_web_objects(lapidary_engine host)
target_include_directories(lapidary_engine SYSTEM PRIVATE "${LAPIDARY_WEB_LIBS}/include/recastnavigation")
lapidary_web_objects(lapidary_framework framework)
target_link_libraries(lapidary_framework PUBLIC lapidary_engine)
lapidary_web_objects(lapidary_game game)
# The layers below, as on the desktop (usage only: the programs take every object themselves).
target_link_libraries(lapidary_game PUBLIC lapidary_framework)

# Unity batches, as scripts/test.sh builds the desktop: most of a source's compile time is spent
# instantiating the templates (the JSON field codecs) its neighbours instantiate too, so a batch
# costs well under what its sources cost one by one; CI builds the web on two cores.
option(LAPIDARY_WEB_UNITY "Build the engine, framework and game in unity batches" ON)
set_target_properties(lapidary_engine lapidary_framework lapidary_game PROPERTIES
  UNITY_BUILD ${LAPIDARY_WEB_UNITY} UNITY_BUILD_BATCH_SIZE 16)

set(lapidary_web_libraries
  "${LAPIDARY_WEB_LIBS}/lib/libbox2d.a" "${LAPIDARY_WEB_LIBS}/lib/libDetourCrowd.a"
  "${LAPIDARY_WEB_LIBS}/lib/libDetour.a" "${LAPIDARY_WEB_LIBS}/lib/libRecast.a")


function(lapidary_web_program name)
  target_compile_options(${name} PRIVATE ${LAPIDARY_WARNINGS})
  target_link_libraries(${name} PRIVATE lapidary_game lapidary_framework lapidary_engine
    lapidary_deps ${lapidary_web_libraries})
  target_include_directories(${name} PRIVATE "${CMAKE_BINARY_DIR}/generated")
  add_dependencies(${name} lapidary_version)
endfunction()

# The version header, as the desktop writes it.
set(LAPIDARY_VERSION_HEADER "${CMAKE_BINARY_DIR}/generated/lapidary_version.h")
add_custom_target(lapidary_version
  COMMAND "${CMAKE_COMMAND}" -DVERSION=${PROJECT_VERSION} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DOUTPUT=${LAPIDARY_VERSION_HEADER} -P "${CMAKE_SOURCE_DIR}/cmake/write_version.cmake"
  BYPRODUCTS "${LAPIDARY_VERSION_HEADER}"
  COMMENT "" VERBATIM)

# Headless in node: the desktop's command line, with no window to open.
file(GLOB node_sources CONFIGURE_DEPENDS app/*.cpp app/node/*.cpp)
list(FILTER node_sources EXCLUDE REGEX "/app/web_main\\.cpp$")  # the page's entry point
add_executable(lapidary_node ${node_sources})
lapidary_web_program(lapidary_node)
# NODERAWFS: --data-dir, --script and --report are the machine's own files, as on the desktop.
target_link_options(lapidary_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  "--pre-js=${CMAKE_SOURCE_DIR}/app/node/node_environment.js")
set_property(TARGET lapidary_node APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/app/node/node_environment.js")

# The browser page. Its entry point and platform layer live in app/web_main.cpp and
# host/platform/web/.
if(EXISTS "${CMAKE_SOURCE_DIR}/app/web_main.cpp")
  file(GLOB web_platform_sources CONFIGURE_DEPENDS host/platform/web/*.cpp host/platform/gl/*.cpp)
  add_executable(lapidary_web app/web_main.cpp app/command_line.cpp app/version.cpp
    ${web_platform_sources})
  lapidary_web_program(lapidary_web)
  set_target_properties(lapidary_web PROPERTIES OUTPUT_NAME index SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${LAPIDARY_WEB_PAGE}")
  target_link_options(lapidary_web PRIVATE -sENVIRONMENT=web
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
    # The renderer turns on no WebGL extension (web_canvas.cpp), so the code that would is
    # left out; nor is a GL error looked for after every call.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_TRACK_ERRORS=0
    # The desktop's baked icon atlas would outweigh the page's budget: the page draws its icons.
    "--exclude-file=${CMAKE_SOURCE_DIR}/assets/icons")
  # Closure (the npm release Debian's emscripten 3.1.6 was made for: scripts/web.sh installs it
  # and names it in EM_CLOSURE_COMPILER) halves the page's script; the names the page shares
  # with it are kept by web/closure_externs.js.
  option(LAPIDARY_WEB_CLOSURE "Minify the page's script with Closure (EM_CLOSURE_COMPILER)" ON)
  if(LAPIDARY_WEB_CLOSURE)
    set(web_externs "${CMAKE_SOURCE_DIR}/web/closure_externs.js")
    target_link_options(lapidary_web PRIVATE --closure=1 "--closure-args=--externs=${web_externs}")
    set_property(TARGET lapidary_web APPEND PROPERTY LINK_DEPENDS "${web_externs}")
  endif()
  # The UI font, cut down to the characters the game shows (about 18 KB instead of 740 KB),
  # at the path the renderer opens. Without fonttools the whole font goes in.
  set(web_font_source "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
  set(web_font "${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf")
  find_program(LAPIDARY_PYFTSUBSET pyftsubset)
  if(LAPIDARY_PYFTSUBSET)
    # Printable ASCII and Latin-1, quotes, dashes, bullet, ellipsis, arrows and the game's
    # symbols (gear, cross, up triangle, check mark).
    add_custom_command(OUTPUT "${web_font}"
      COMMAND "${LAPIDARY_PYFTSUBSET}" "${web_font_source}" "--output-file=${web_font}"
        "--unicodes=U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026,U+2190-2193,U+2699,U+2713,U+2715,U+25B2"
        --no-hinting --layout-features=
      DEPENDS "${web_font_source}" COMMENT "Subsetting the UI font" VERBATIM)
  else()
    message(WARNING "pyftsubset (Debian's fonttools) not found: the page packs the whole font")
    add_custom_command(OUTPUT "${web_font}"
      COMMAND "${CMAKE_COMMAND}" -E copy "${web_font_source}" "${web_font}"
      DEPENDS "${web_font_source}" VERBATIM)
  endif()
  add_custom_target(lapidary_web_font DEPENDS "${web_font}")
  add_dependencies(lapidary_web lapidary_web_font)
  target_link_options(lapidary_web PRIVATE "--preload-file=${web_font}@/assets/fonts/DejaVuSans.ttf")
  set_property(TARGET lapidary_web APPEND PROPERTY LINK_DEPENDS "${web_font}")
endif()
