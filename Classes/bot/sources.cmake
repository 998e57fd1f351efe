# The bot: its copy of the grid, its choice of a shot, the player it drives through the play layer
# (--autoplay), the balance report that runs it over many levels and seeds, "Ask the bot", the bot
# a player races (its child process), and the aim guide's landing, flown by the bot's flight.
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BotGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShotPlanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AutoPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BalanceReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BalanceRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelBotJudge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RaceRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LandingGuide.cpp
)
