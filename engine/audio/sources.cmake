list(APPEND QUORBEL_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AudioEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MixerAudioBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MixLimiter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SilentAudioBackend.cpp
)
