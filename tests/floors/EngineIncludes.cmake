# Fails when a file under engine/ includes a game header: a path that starts (after any "../")
# with "Classes/" or with one of the game's rooms, the folders under Classes/.
# Run: cmake -DQUORBEL_ROOT=<repository> -P tests/floors/EngineIncludes.cmake
if(NOT IS_DIRECTORY "${QUORBEL_ROOT}/engine" OR NOT IS_DIRECTORY "${QUORBEL_ROOT}/Classes")
  message(FATAL_ERROR "QUORBEL_ROOT='${QUORBEL_ROOT}' holds no engine/ and Classes/ folders")
endif()

file(GLOB rooms LIST_DIRECTORIES true RELATIVE "${QUORBEL_ROOT}/Classes" "${QUORBEL_ROOT}/Classes/*")
set(room_names "Classes")
foreach(room ${rooms})
  if(IS_DIRECTORY "${QUORBEL_ROOT}/Classes/${room}")
    list(APPEND room_names "${room}")
  endif()
endforeach()
list(JOIN room_names "|" room_pattern)
set(game_include "^[ \t]*#[ \t]*include[ \t]*[<\"](\\.\\./)*(${room_pattern})/")

file(GLOB_RECURSE engine_files RELATIVE "${QUORBEL_ROOT}"
     "${QUORBEL_ROOT}/engine/*.h" "${QUORBEL_ROOT}/engine/*.hpp" "${QUORBEL_ROOT}/engine/*.cpp"
     "${QUORBEL_ROOT}/engine/*.inl")
set(offences "")
foreach(file ${engine_files})
  file(STRINGS "${QUORBEL_ROOT}/${file}" lines REGEX "#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "${game_include}")
      string(STRIP "${line}" line)
      string(APPEND offences "\n  ${file}: ${line}")
    endif()
  endforeach()
endforeach()

list(LENGTH engine_files checked)
if(checked EQUAL 0)
  message(FATAL_ERROR "no engine sources found under ${QUORBEL_ROOT}/engine")
endif()
if(offences)
  message(FATAL_ERROR "engine files include game headers (rooms: ${room_pattern}):${offences}")
endif()
message(STATUS "${checked} engine files include no game header")
