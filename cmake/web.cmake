# The browser build's outputs, in build-web/bin:
#   index.html, index.js, index.wasm, index.data   the page (with its manifest, icons and
#                                                  service worker beside it)
#   bantovelle.js + .wasm                          the game under node, on the real file system:
#                                                  `node bantovelle.js --headless ...` as natively
#   test_*.js, level_corpus_roundtrip.js           tests under node (ctest --preset web)
# The engine layer's glue for the browser, and the game's own page around it.
set(WEB_DIR ${CMAKE_SOURCE_DIR}/platform/web)
set(PAGE_DIR ${CMAKE_SOURCE_DIR}/game/web)
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(WEB_BOLD_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(WEB_RESOURCES ${CMAKE_SOURCE_DIR}/Assets/_Bantovelle/Resources)

add_compile_options(-Wno-deprecated-experimental-coroutine)
# Size over the last bit of speed: the game is light, the download is not.
set(WEB_LINK_OPTIONS -O2 -sALLOW_MEMORY_GROWTH=1)

# --- the page -----------------------------------------------------------------
add_executable(bantovelle_page ${CMAKE_SOURCE_DIR}/game/main.cpp)
target_link_libraries(bantovelle_page PRIVATE bantovelle_game)
set_target_properties(bantovelle_page PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_link_options(bantovelle_page PRIVATE ${WEB_LINK_OPTIONS}
  -sENVIRONMENT=web
  -sMINIFY_HTML=0
  # SDL's audio refers to these; with SDL from outside emcc's ports they must be asked for.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${WEB_DIR}/library_funcs.json
  -sEXPORTED_RUNTIME_METHODS=FS,callMain
  -lidbfs.js
  "SHELL:--shell-file ${PAGE_DIR}/shell.html"
  "SHELL:--pre-js ${PAGE_DIR}/pre.js"
  "SHELL:--preload-file ${WEB_RESOURCES}@/Resources"
  "SHELL:--preload-file ${WEB_FONT}@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_BOLD_FONT}@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET bantovelle_page APPEND PROPERTY LINK_DEPENDS
  ${PAGE_DIR}/shell.html ${PAGE_DIR}/pre.js ${WEB_FONT} ${WEB_BOLD_FONT})
file(GLOB_RECURSE WEB_RESOURCE_FILES CONFIGURE_DEPENDS ${WEB_RESOURCES}/*)
set_property(TARGET bantovelle_page APPEND PROPERTY LINK_DEPENDS ${WEB_RESOURCE_FILES})

# The rest of the page, copied beside it.
set(WEB_STATIC ${PAGE_DIR}/bantovelle-page.js ${PAGE_DIR}/manifest.webmanifest ${PAGE_DIR}/sw.js
  ${CMAKE_SOURCE_DIR}/data/icon-192.png ${CMAKE_SOURCE_DIR}/data/icon-512.png)
foreach(f ${WEB_STATIC})
  get_filename_component(n ${f} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/${n}
    COMMAND ${CMAKE_COMMAND} -E copy ${f} ${CMAKE_BINARY_DIR}/bin/${n}
    DEPENDS ${f})
  list(APPEND WEB_STATIC_OUT ${CMAKE_BINARY_DIR}/bin/${n})
endforeach()
add_custom_target(bantovelle_page_files ALL DEPENDS ${WEB_STATIC_OUT})

# --- under node -----------------------------------------------------------------
set(WEB_NODE_OPTIONS ${WEB_LINK_OPTIONS} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  "SHELL:--pre-js ${WEB_DIR}/node_pre.js")

# The game's own target, as on the desktop, is the one for node.
target_link_options(bantovelle PRIVATE ${WEB_NODE_OPTIONS})

# The tests that prove the browser build reads and writes levels, replays and logs exactly as
# the desktop's: floats as text, the level files.
enable_testing()
set(WEB_TEST_DIRS platform/text game/level)
file(GLOB_RECURSE SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(bantovelle_test_support STATIC ${SUPPORT_SOURCES})
target_link_libraries(bantovelle_test_support PUBLIC bantovelle_platform GTest::gtest GTest::gmock)
foreach(rel ${WEB_TEST_DIRS})
  string(REPLACE "/" "_" name "test_${rel}")
  file(GLOB srcs ${CMAKE_SOURCE_DIR}/tests/${rel}/*_test.cpp)
  # Comparisons with the desktop's standard library stay on the desktop.
  list(FILTER srcs EXCLUDE REGEX "_fallback_test\\.cpp$")
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE bantovelle_test_support bantovelle_game GTest::gtest_main)
  target_link_options(${name} PRIVATE ${WEB_NODE_OPTIONS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    ENVIRONMENT "BANTOVELLE_SOURCE_DIR=${CMAKE_SOURCE_DIR};BANTOVELLE_DATA_DIR=${CMAKE_BINARY_DIR}/test-data/${name}")
endforeach()

# The level reader's fuzz target run over its seeds: read, write, read again, all equal.
set(LEVEL_FILE_SOURCES
  ${CMAKE_SOURCE_DIR}/game/level/level_json.cpp
  ${CMAKE_SOURCE_DIR}/game/level/level_data.cpp
  ${CMAKE_SOURCE_DIR}/game/level/utilities.cpp)
add_executable(level_corpus_roundtrip ${CMAKE_SOURCE_DIR}/fuzz/level_reader_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/fuzz/run_inputs.cpp ${LEVEL_FILE_SOURCES})
target_link_libraries(level_corpus_roundtrip PRIVATE bantovelle_platform)
target_link_options(level_corpus_roundtrip PRIVATE ${WEB_NODE_OPTIONS})
file(GLOB LEVEL_SEEDS ${CMAKE_SOURCE_DIR}/fuzz/corpus/* ${WEB_RESOURCES}/Levels/*.json)
add_test(NAME level_corpus_roundtrip COMMAND level_corpus_roundtrip ${LEVEL_SEEDS})
