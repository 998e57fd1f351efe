list(APPEND QUORBEL_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChildProcess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChildProcesses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Clipboard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopLoop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FramePainter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrameStats.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeadlessLoop.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputFeed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneDump.cpp
)
# The WebAssembly build's loop, driven by the browser's animation frames.
if(EMSCRIPTEN)
  list(APPEND QUORBEL_ENGINE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/BrowserLoop.cpp)
endif()
