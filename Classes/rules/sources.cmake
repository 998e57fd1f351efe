# The rules below the board: the grid's rules as a plain model, the physics constants and body
# tables, the shape cache.
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GB2ShapeCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GridModel.cpp
)
