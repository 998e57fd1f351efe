# Level play: the play layer (referee, scoring, HUD), its rules, its dialog factory, the bot and
# the balance report that runs it over many levels and seeds.
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PlayRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CirsetOutLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CirsetOutLayerScore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CirsetOutLayerHud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CirsetOutLayerRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BotGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShotPlanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LandingGuide.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AutoPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardPlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BalanceReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BalanceRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelBotJudge.cpp
)

