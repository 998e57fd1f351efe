# Level play: the play layer (referee, scoring, HUD), its rules, its dialog factory, the bot and
# the balance report that runs it over many levels and seeds.
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PlayRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CirsetOutLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CirsetOutLayerScore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CirsetOutLayerHud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BotGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShotPlanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AutoPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardPlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BalanceReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BalanceRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelBotJudge.cpp
)

# The play layer opens the menus' dialogs and leaves through the loading screen. Those classes
# join the build with the menus' sources; until every one of them is listed there, the play
# layer uses named stand-ins (PlayDialogs.cpp), so the game still links.
set(_play_have_dialogs 0)
if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/../ui/sources.cmake)
  file(READ ${CMAKE_CURRENT_LIST_DIR}/../ui/sources.cmake _play_ui_sources)
  set(_play_have_dialogs 1)
  foreach(_play_dialog QuorbelVictory QuorbelRebirth QuorbelPraise QuorbelStopGame QuorbelBuyLayer
                       QuorbelGuidence QuorbelActing)
    string(FIND "${_play_ui_sources}" "/${_play_dialog}.cpp" _play_found)
    if(_play_found EQUAL -1)
      set(_play_have_dialogs 0)
    endif()
  endforeach()
endif()
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/PlayDialogs.cpp PROPERTIES
  COMPILE_DEFINITIONS QUORBEL_PLAY_HAVE_DIALOGS=${_play_have_dialogs})
