# The browser's front end: the libraries come from HEXSPIN_WEB_PREFIX (built for WebAssembly by
# scripts/setup_web.sh from Debian's sources); the header-only ones are the machine's own headers,
# lent through a folder of their own so the machine's other headers stay out of sight.
set(HEXSPIN_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "Where the web build's libraries are")
if(NOT EXISTS "${HEXSPIN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No libraries for the web in ${HEXSPIN_WEB_PREFIX}: run scripts/setup_web.sh first")
endif()

# Emscripten's optimiser passes (node programs) load acorn from Debian's own folder of node
# modules, where a node from elsewhere does not look.
set(node_path "$ENV{NODE_PATH}")
foreach(dir /usr/share/nodejs /usr/lib/nodejs)
  if(EXISTS "${dir}/acorn")
    set(node_path "${node_path}:${dir}")
  endif()
endforeach()
set(CMAKE_CXX_LINKER_LAUNCHER env "NODE_PATH=${node_path}")

# Threads in every object (the libraries were compiled so too).
add_compile_options(-pthread)
# libc++ 13 has its coroutines in <experimental/coroutine> only (platform/engine/coroutine.h), which
# LLVM 14 says it will drop; nothing else is meant by the warning.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-pthread)

# A library of the prefix under the name the desktop's finds give it. Its headers are searched
# before the compiler's own folders, which hold Emscripten's old SDL headers.
function(hexspin_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES" ${ARGN})
  string(MAKE_C_IDENTIFIER "web_${name}" target)
  add_library(${target} INTERFACE)
  foreach(lib ${ARG_LIBS})
    target_link_libraries(${target} INTERFACE "${HEXSPIN_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  target_include_directories(${target} INTERFACE ${ARG_INCLUDES})
  add_library(${name} ALIAS ${target})
endfunction()

hexspin_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${HEXSPIN_WEB_PREFIX}/include")
hexspin_web_library(PkgConfig::SDL2 LIBS SDL2_ttf freetype SDL2_image SDL2_mixer SDL2
  INCLUDES "${HEXSPIN_WEB_PREFIX}/include/SDL2")
set(SDL2_LOADED_INCLUDE_DIRS "${HEXSPIN_WEB_PREFIX}/include/SDL2")
# The page composites with pixman as the desktop does (its SSE2 and SSSE3 paths as WebAssembly's
# 128-bit SIMD); a prefix from before pixman was among the libraries draws through SDL.
if(EXISTS "${HEXSPIN_WEB_PREFIX}/lib/libpixman-1.a")
  hexspin_web_library(PkgConfig::PIXMAN LIBS pixman-1 INCLUDES "${HEXSPIN_WEB_PREFIX}/include/pixman-1")
  set(PIXMAN_FOUND TRUE)
else()
  message(WARNING "No pixman in ${HEXSPIN_WEB_PREFIX}: the page draws through SDL's software renderer "
                  "(scripts/setup_web.sh builds it)")
endif()

set(host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${host_headers}")
foreach(dir nlohmann CLI)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup.sh (nlohmann-json3-dev, libcli11-dev)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${host_headers}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${host_headers}")

# No curl, cpp-httplib or OpenSSL in a browser: HTTP is the page's fetch, the services are the
# page's own origin, and the sign-in's digest is the web variant's.
set(HEXSPIN_CRYPTO "")
set(HEXSPIN_HTTP_LIBS "")
set(HEXSPIN_STANDIN "")

# Workers for the game's threads: its pool (the cores, at most 8) and the ads' reward thread, with
# room to spare. The page loads them beside the game's start (a thread asked for before its worker is
# ready starts once it is, and nothing on the main loop waits for a thread to start), so loading
# them costs the first frame nothing (loaded before main, each cost about a fifth of a second here,
# while the stand-in compressed hexspin.js again for each).
set(HEXSPIN_WEB_WORKERS 12 CACHE STRING "Workers the web build loads beside the page")
# Loads them before main instead, as the page once did (for comparing first frames, bench/README.md).
option(HEXSPIN_WEB_WORKERS_BEFORE_MAIN "The page loads its workers before main" OFF)
if(HEXSPIN_WEB_WORKERS_BEFORE_MAIN)
  set(hexspin_web_pool -sPTHREAD_POOL_SIZE=${HEXSPIN_WEB_WORKERS})
else()
  set(hexspin_web_pool -sPTHREAD_POOL_SIZE=${HEXSPIN_WEB_WORKERS} -sPTHREAD_POOL_DELAY_LOAD=1)
endif()
# Node's are ready before main: a script runs main to its end without giving node's loop a turn,
# and a worker loads only on such a turn.
set(HEXSPIN_NODE_WORKERS 12 CACHE STRING "Workers the node build loads before main")

# Link settings both programs share. The game's memory only grows, and each growth is what a phone
# keeps from then on: it grows 8 MB at a time (by default a fifth of its size, so a game using
# 110 MB held 133), from a start that holds the menu's first frame without growing on the way.
set(hexspin_web_link
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=80MB -sMEMORY_GROWTH_LINEAR_STEP=8MB -sMAXIMUM_MEMORY=1GB
  -sTOTAL_STACK=8MB -sDEFAULT_PTHREAD_STACK_SIZE=2MB
  -sFORCE_FILESYSTEM=1 -sMINIFY_HTML=0)

function(hexspin_web_programs)
  # hexspin.js (+ .wasm, .worker.js, .data): the browser's game, for the page to load. The store's
  # folder is kept in IndexedDB (platform/store/store_keep.web.cpp and store_keep.js); the fonts
  # come in the data file at the paths the desktop reads them from.
  add_executable(hexspin src/app/main.cpp)
  target_link_libraries(hexspin PRIVATE hexspin_app)
  set(fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set(preload)
  foreach(font ${fonts})
    list(APPEND preload "SHELL:--preload-file ${font}@${font}")
  endforeach()
  target_link_options(hexspin PRIVATE ${hexspin_web_link} ${hexspin_web_pool} -sENVIRONMENT=web,worker -sEXIT_RUNTIME=0
    -lidbfs.js "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/platform/store/store_keep.js" ${preload})
  set_property(TARGET hexspin APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/store/store_keep.js)

  # hexspin-node.js: the same game for node, on the machine's own files, for the end-to-end scripts
  # (tests/e2e run it through the hexspin-node launcher).
  add_executable(hexspin_node src/app/main.cpp)
  set_target_properties(hexspin_node PROPERTIES OUTPUT_NAME hexspin-node)
  target_link_libraries(hexspin_node PRIVATE hexspin_app)
  target_link_options(hexspin_node PRIVATE ${hexspin_web_link} -sPTHREAD_POOL_SIZE=${HEXSPIN_NODE_WORKERS}
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
  # The solver's timings under node, beside build/bench_solver_runs (bench/README.md).
  add_executable(bench_solver_runs ${CMAKE_SOURCE_DIR}/bench/solver_runs/solver_runs.cpp)
  set_target_properties(bench_solver_runs PROPERTIES OUTPUT_NAME bench-solver-runs)
  target_link_libraries(bench_solver_runs PRIVATE hexspin_level)
  target_link_options(bench_solver_runs PRIVATE ${hexspin_web_link} -sPTHREAD_POOL_SIZE=4 -sENVIRONMENT=node
    -sEXIT_RUNTIME=1)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/hexspin-node.in ${CMAKE_BINARY_DIR}/hexspin-node @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
