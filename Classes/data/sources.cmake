# Game data: CSV reader and catalogues, level reader, configuration, map points.
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/NamePattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CsvNumber.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HCSVFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CatalogueRow9.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelCSVData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DownQuorbelCSV.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UpQuorbelCSV.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KelvoJsonData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoalTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelCode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiConfigDec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KelvoCSVData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MapChapters.cpp
)
