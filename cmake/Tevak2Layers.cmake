# Which of the game's libraries a file under src/ belongs to. Shared by the
# build (src/CMakeLists.txt) and the layering test (CheckLayers.cmake); both
# read the same table: TEVAK2_LAYERS lists the libraries lowest first, and
# TEVAK2_LAYER_<name>_MEMBERS holds each one's member patterns, paths under
# src/: "folder/*" (its files), "folder/**" (with its subfolders) or a file
# name pattern such as "util/Window.*".

# A member pattern as a regular expression over paths under src/, and how
# specific it is: a named file beats any folder, a deeper folder a shallower one.
function(tevak2_member_regex pattern out_regex out_rank)
  # CMake's bracket expressions take no escapes, so quote one character at a time.
  set(regex "${pattern}")
  foreach(special IN ITEMS "." "+" "^" "$" "(" ")" "|" "[" "]")
    string(REPLACE "${special}" "\\${special}" regex "${regex}")
  endforeach()
  string(REPLACE "**" "@ANY@" regex "${regex}")
  string(REPLACE "*" "[^/]*" regex "${regex}")
  string(REPLACE "@ANY@" ".*" regex "${regex}")
  string(REGEX MATCHALL "/" slashes "${pattern}")
  list(LENGTH slashes depth)
  if(pattern MATCHES "/\\*\\*?$")
    math(EXPR rank "${depth} * 2")
    if(pattern MATCHES "/\\*$")
      math(EXPR rank "${rank} + 1")
    endif()
  else()
    set(rank 1000)
  endif()
  set(${out_regex} "^${regex}$" PARENT_SCOPE)
  set(${out_rank} ${rank} PARENT_SCOPE)
endfunction()

# Sets <out> to the library that owns <path> (relative to src/), or to "" when
# no member pattern matches it.
function(tevak2_layer_of path out)
  set(best "")
  set(best_rank -1)
  foreach(layer IN LISTS TEVAK2_LAYERS)
    foreach(pattern IN LISTS TEVAK2_LAYER_${layer}_MEMBERS)
      tevak2_member_regex("${pattern}" regex rank)
      if(path MATCHES "${regex}" AND rank GREATER best_rank)
        set(best ${layer})
        set(best_rank ${rank})
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Sets <out> to one line for each way a HEADLESS library reaches the client:
# a CLIENT library it links, or a package of TEVAK2_CLIENT_PACKAGES that a
# library it links (or it itself) uses, with the libraries in between. Reads
# TEVAK2_LAYER_<name>_LINKS, _PACKAGES, _HEADLESS and _CLIENT.
function(tevak2_headless_problems out)
  set(problems "")
  foreach(layer IN LISTS TEVAK2_LAYERS)
    if(NOT TEVAK2_LAYER_${layer}_HEADLESS)
      continue()
    endif()
    # Breadth first, so each library is named with a shortest way to it.
    set(queue ${layer})
    set(seen ${layer})
    set(via_${layer} "")
    while(queue)
      list(POP_FRONT queue current)
      set(path "${via_${current}}")
      if(NOT current STREQUAL layer)
        list(APPEND path ${current})
      endif()
      foreach(package IN LISTS TEVAK2_LAYER_${current}_PACKAGES)
        if(package IN_LIST TEVAK2_CLIENT_PACKAGES)
          tevak2_headless_line(${layer} ${package} "${path}" line)
          list(APPEND problems "${line}")
        endif()
      endforeach()
      foreach(dep IN LISTS TEVAK2_LAYER_${current}_LINKS)
        if(dep IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${dep})
        if(TEVAK2_LAYER_${dep}_CLIENT)
          tevak2_headless_line(${layer} ${dep} "${path}" line)
          list(APPEND problems "${line}")
          continue()
        endif()
        set(via_${dep} "${path}")
        list(APPEND queue ${dep})
      endforeach()
    endwhile()
  endforeach()
  set(${out} "${problems}" PARENT_SCOPE)
endfunction()

function(tevak2_headless_line layer what path out)
  set(line "layering: ${layer} is headless but links ${what}")
  if(path)
    list(JOIN path ", " through)
    string(APPEND line " (through ${through})")
  endif()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

# The rooms of a library: the sub-folders of its folder, with the folder's own
# files as the room ".". TEVAK2_LAYER_<name>_ROOMS lists its floors, lowest
# first, each a space-separated list of rooms; a file includes headers of its
# own room and of rooms on lower floors only, so rooms on one floor never
# include each other. A library without the list has no rooms.

# Sets <out> to the room of <path> (relative to src/) in <layer>, "" when the
# layer has no rooms or the path is not under its folder.
function(tevak2_room_of layer path out)
  set(room "")
  if(DEFINED TEVAK2_LAYER_${layer}_ROOMS)
    list(GET TEVAK2_LAYER_${layer}_MEMBERS 0 member)
    string(REGEX REPLACE "/\\*\\*?$" "/" base "${member}")
    string(LENGTH "${base}" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL base)
      string(SUBSTRING "${path}" ${length} -1 rest)
      if(rest MATCHES "^([^/]+)/")
        set(room "${CMAKE_MATCH_1}")
      else()
        set(room ".")
      endif()
    endif()
  endif()
  set(${out} "${room}" PARENT_SCOPE)
endfunction()

# Sets <out> to the floor (0 lowest) of <room> in <layer>, -1 for a room the
# table does not name.
function(tevak2_floor_of layer room out)
  set(floor -1)
  set(index 0)
  foreach(rooms IN LISTS TEVAK2_LAYER_${layer}_ROOMS)
    string(REPLACE " " ";" rooms "${rooms}")
    if(room IN_LIST rooms)
      set(floor ${index})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${floor} PARENT_SCOPE)
endfunction()
