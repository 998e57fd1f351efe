# Application shell: start-up handler, menu scene, play scene, music and sound control, the ways
# into a level (LevelLauncher) and what a video reward does to the scenes.
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AppDelegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CirSetOutScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelLauncher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsDebugDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneRewardHandlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneRoutes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoleScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartupSteps.cpp
)
