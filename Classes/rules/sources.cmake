# Physics rules: the shape cache and body tables (shell), the contact listener, shot resolver,
# jars, fluff balls and floor tiles (board). Each owner appends its own .cpp files here.
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GB2ShapeCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CollisionListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GatherCircle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MaoQiuDown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelDown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RemoveProb.cpp
)
