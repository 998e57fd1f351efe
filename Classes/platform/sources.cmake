# Host bridge: host calls and callbacks, the desktop host, local analytics.
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Analytics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OpJni.cpp
)
