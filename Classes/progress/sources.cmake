# Player progress: the persistent record and the play globals.
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/GlobalData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomLevels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayResume.cpp
)
