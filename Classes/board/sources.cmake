# The board: grid geometry, board layer, bubbles, launcher and aim line, scrolling, content
# loading, and the parts that act on the board's bubbles: the contact listener, the shot
# resolver, the jars, the fluff balls and the floor tiles.
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AimLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BubbleGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CircleMapLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardCells.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Launcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Circles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReadyKinds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LaunchOrder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MovePlanLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlanShow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReadyBubbleStock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CollisionListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GatherCircle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MaoQiuDown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelDown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RemoveProb.cpp
)
