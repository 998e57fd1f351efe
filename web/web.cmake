# The WebAssembly build of the game (make web): quorbel.html, .js, .wasm and .data in
# QUORBEL_WEB_OUT. The pictures and sounds come from a native build's resource tree
# (QUORBEL_WEB_RESOURCES), where the content tool drew them; they are packed into the .data file
# with the two DejaVu fonts the game names.
set(QUORBEL_WEB_RESOURCES "" CACHE PATH "A native build's Resources folder (content drawn by assetgen)")
set(QUORBEL_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page and its files go")
set(QUORBEL_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
                      /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT IS_DIRECTORY "${QUORBEL_WEB_RESOURCES}")
  message(FATAL_ERROR "QUORBEL_WEB_RESOURCES (${QUORBEL_WEB_RESOURCES}) is no folder: build the native content first")
endif()

set(web ${CMAKE_SOURCE_DIR}/web)
set_target_properties(quorbel PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY ${QUORBEL_WEB_OUT})
# (SHELL: keeps each option with its value: CMake would merge repeated options otherwise.)
set(QUORBEL_WEB_PACK "SHELL:--preload-file ${QUORBEL_WEB_RESOURCES}@/Resources")
# The denser picture sets packed beside the 1x tree: a phone's canvas has at most about two pixels
# per design unit (1170 px across 720 units is 1.6), so the 3x set (the largest, some 16 MB) stays
# out unless named here; a screen denser than the densest packed set draws from that set.
set(QUORBEL_WEB_DENSITIES "1.5x;2x" CACHE STRING "The folders of Resources/density/ packed into the page")
file(GLOB density_dirs LIST_DIRECTORIES true ${QUORBEL_WEB_RESOURCES}/density/*)
foreach(dir ${density_dirs})
  get_filename_component(set_name ${dir} NAME)
  if(NOT set_name IN_LIST QUORBEL_WEB_DENSITIES)
    list(APPEND QUORBEL_WEB_PACK "SHELL:--exclude-file ${dir}")
  endif()
endforeach()
foreach(font ${QUORBEL_WEB_FONTS})
  list(APPEND QUORBEL_WEB_PACK "SHELL:--preload-file ${font}@${font}")
endforeach()
target_link_options(quorbel PRIVATE
  ${QUORBEL_WEB_PACK}
  "SHELL:--shell-file ${web}/shell.html"
  "SHELL:--pre-js ${web}/pre.js"
  "SHELL:--js-library ${web}/library.js"
  -lidbfs.js
  # Debian's emscripten cannot run its HTML minifier (htmlmin is not packaged): the page stays as written.
  -sMINIFY_HTML=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString]
  -sEXPORTED_FUNCTIONS=[_main,_quorbel_back,_quorbel_scene_json]
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2)
# The page is linked again when its shell, its start-up script or the drawn content changes.
set_property(TARGET quorbel APPEND PROPERTY LINK_DEPENDS ${web}/shell.html ${web}/pre.js ${web}/library.js)
if(EXISTS ${QUORBEL_WEB_RESOURCES}/../assetgen.stamp)
  set_property(TARGET quorbel APPEND PROPERTY LINK_DEPENDS ${QUORBEL_WEB_RESOURCES}/../assetgen.stamp)
endif()
