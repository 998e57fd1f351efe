list(APPEND QUORBEL_ENGINE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/NullRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PictureIndex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlScaledCopies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SignatureRenderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Texture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureCache.cpp
)
