# Fails when a game file includes a header of a room above its own. The rooms are the folders
# under Classes/; their order is the one line at the top of Classes/README.md that reads, indented
# by four spaces, "top → … → bottom". Every folder must stand in that line and every name in it
# must be a folder. An include counts by its first folder after any "../" ("kit/UIUtil.h").
# Run: cmake -DQUORBEL_ROOT=<repository> -P tests/floors/RoomOrder.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT IS_DIRECTORY "${QUORBEL_ROOT}/Classes")
  message(FATAL_ERROR "QUORBEL_ROOT='${QUORBEL_ROOT}' holds no Classes/ folder")
endif()

set(readme "${QUORBEL_ROOT}/Classes/README.md")
if(NOT EXISTS "${readme}")
  message(FATAL_ERROR "no ${readme}: it holds the order of the rooms")
endif()
file(STRINGS "${readme}" order_lines ENCODING UTF-8 REGEX "^    [a-z]+( → [a-z]+)+ *$")
list(LENGTH order_lines order_line_count)
if(NOT order_line_count EQUAL 1)
  message(FATAL_ERROR "${readme} must hold exactly one order line (four spaces, then rooms joined "
                      "by ' → '); found ${order_line_count}")
endif()
string(STRIP "${order_lines}" order_line)
string(REPLACE " → " ";" order "${order_line}")

set(faults "")
set(rank 0)
foreach(room ${order})
  if(DEFINED rank_${room})
    string(APPEND faults "\n  room ${room} stands twice in the order line")
  endif()
  set(rank_${room} ${rank})
  math(EXPR rank "${rank} + 1")
  if(NOT IS_DIRECTORY "${QUORBEL_ROOT}/Classes/${room}")
    string(APPEND faults "\n  the order line names ${room}, but there is no folder Classes/${room}")
  endif()
endforeach()

file(GLOB folders LIST_DIRECTORIES true RELATIVE "${QUORBEL_ROOT}/Classes" "${QUORBEL_ROOT}/Classes/*")
foreach(folder ${folders})
  if(IS_DIRECTORY "${QUORBEL_ROOT}/Classes/${folder}" AND NOT DEFINED rank_${folder})
    string(APPEND faults "\n  Classes/${folder} is not in the order line of Classes/README.md")
  endif()
endforeach()

file(GLOB_RECURSE sources RELATIVE "${QUORBEL_ROOT}/Classes"
     "${QUORBEL_ROOT}/Classes/*.h" "${QUORBEL_ROOT}/Classes/*.hpp" "${QUORBEL_ROOT}/Classes/*.cpp"
     "${QUORBEL_ROOT}/Classes/*.inl")
set(include_re "^[ \t]*#[ \t]*include[ \t]*[<\"](\\.\\./)*([A-Za-z_]+)/([^\">]+)[\">]")
foreach(source ${sources})
  string(REGEX MATCH "^[^/]+" room "${source}")
  if(NOT DEFINED rank_${room})
    continue()
  endif()
  file(STRINGS "${QUORBEL_ROOT}/Classes/${source}" lines REGEX "#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "${include_re}")
      set(target "${CMAKE_MATCH_2}")
      set(header "${CMAKE_MATCH_2}/${CMAKE_MATCH_3}")
      if(DEFINED rank_${target} AND rank_${target} LESS rank_${room})
        string(APPEND faults "\n  ${source} includes ${header}: ${target}/ stands above ${room}/")
      endif()
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "the rooms' order (${order_line}) is broken:${faults}")
endif()
list(LENGTH sources checked)
message(STATUS "${checked} game files include only rooms below their own")
