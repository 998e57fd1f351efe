# What every screen uses: widget helpers, music and sound effects, and the router through which
# a screen opens another (filled by app/ at start-up).
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BGMControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneRouter.cpp
)
