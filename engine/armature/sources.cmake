list(APPEND QUORBEL_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Armature.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArmatureAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArmatureData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArmatureDataManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Bone.cpp
)
