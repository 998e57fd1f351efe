# Level play: the play layer and its parts (referee, score keeper, skill slots, HUD), its rules,
# its dialog factory, the aim guide's landing and the keyboard's hands.
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PlayRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AttemptReferee.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScoreKeeper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkillSlots.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayHud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScorePopups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ComboShow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelCard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayBoardHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CirsetOutLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RaceSide.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardPlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RaceChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RaceRival.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RaceCounter.cpp
)

