# Classes/ui: level map, level button, dialogs, start screen, tutorial, gift box, loading screen
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ChallengeSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoGameLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InteractiveReward.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuEx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelActing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelBuyLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelChoose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelGiftBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelGoldsLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelGuidence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelPraise.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelQuit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelRebirth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelStart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelStopGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuorbelVictory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MyLevelsLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayDialogMaker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShareCodeDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RaceResultPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RaceButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnterCodeDialog.cpp
)
