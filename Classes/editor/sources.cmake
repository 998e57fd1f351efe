# The level editor: its screen and what it edits (one level's contents with undo and redo).
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LevelEditorModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelEditorScene.cpp
)
