# The WebAssembly build of the game (make web): quorbel.html, .js and .wasm in QUORBEL_WEB_OUT,
# which web/pack.py turns into the page served (content-hashed files, the content packs, the
# manifest and the service worker). The content is not linked in: the page downloads it.
set(QUORBEL_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the linked page and its program go")

set(web ${CMAKE_SOURCE_DIR}/web)
set_target_properties(quorbel PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${QUORBEL_WEB_OUT})
target_link_options(quorbel PRIVATE
  "SHELL:--shell-file ${web}/shell.html"
  "SHELL:--pre-js ${web}/pre.js"
  "SHELL:--js-library ${web}/library.js"
  -lidbfs.js
  # The program's own file system holds only what the page writes into it.
  -sFORCE_FILESYSTEM=1
  # Debian's emscripten cannot run its HTML minifier (htmlmin is not packaged): the page stays as written.
  -sMINIFY_HTML=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString]
  -sEXPORTED_FUNCTIONS=[_main,_quorbel_back,_quorbel_scene_json]
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2)
# The page is linked again when its shell or its start-up script changes.
set_property(TARGET quorbel APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js ${web}/library.js)
