# Batch compiling: tevak2_unity(<target>) puts the target's sources into
# batches of about TEVAK2_UNITY_BATCH files, each compiled as one translation
# unit. A file's batch comes from a hash of its path, and the number of
# batches is a power of two: adding a file only adds it to one batch, and when
# the count doubles every batch splits in two. So two files that compiled
# apart never meet later, and a clash of file-local names can only involve a
# file just added or renamed. A build that compiles only some of a target's
# files passes the full count (COUNT n): its batches are then parts of the full
# build's, so they compile whenever those do. BATCH n asks for about n files a
# batch instead of TEVAK2_UNITY_BATCH.
function(tevak2_unity target)
  cmake_parse_arguments(unity "" "COUNT;BATCH" "" ${ARGN})
  get_target_property(sources ${target} SOURCES)
  list(LENGTH sources count)
  if(unity_COUNT)
    set(count ${unity_COUNT})
  endif()
  set(size ${TEVAK2_UNITY_BATCH})
  if(unity_BATCH)
    set(size ${unity_BATCH})
  endif()
  math(EXPR wanted "(${count} + ${size} - 1) / ${size}")
  set(batches 1)
  while(batches LESS wanted)
    math(EXPR batches "${batches} * 2")
  endwhile()
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE)
    file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${path})
    string(MD5 hash "${path}")
    string(SUBSTRING "${hash}" 0 7 hash)
    math(EXPR batch "0x${hash} % ${batches}")
    set_property(SOURCE ${source} PROPERTY UNITY_GROUP "batch${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
