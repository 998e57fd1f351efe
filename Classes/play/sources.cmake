# Level play: the play layer (referee, scoring, HUD), its rules, its dialog factory, the aim
# guide's landing and the keyboard's hands.
list(APPEND QUORBEL_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/PlayRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CirsetOutLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CirsetOutLayerScore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CirsetOutLayerHud.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CirsetOutLayerRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LandingGuide.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardPlay.cpp
)

