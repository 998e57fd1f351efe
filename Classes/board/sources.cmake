# The board: grid geometry, board layer, bubbles, launcher and aim line, scrolling, content loading.
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AimLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BoardAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BubbleGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CircleMapLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Circles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LaunchOrder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MovePlanLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlanShow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReadyBubbleStock.cpp
)
