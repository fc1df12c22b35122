# Precompiled standard headers: nearly every batch reads the same few dozen
# standard and glm headers, about a second of each batch's compile time.
# tevak2_pch(<target> [EXTRA <header>...] [REUSE_FROM <target>]) precompiles
# them once for the target (or takes another target's, whose flags must match).
# The headers are force-included, so a file that forgets one of them still
# compiles here; the build without TEVAK2_PCH is the check for that.
set(TEVAK2_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <deque> <functional> <limits> <map> <memory> <mutex> <optional> <set> <span> <string>
  <string_view> <unordered_map> <unordered_set> <utility> <vector> <glm/glm.hpp>)

function(tevak2_pch target)
  if(NOT TEVAK2_PCH)
    return()
  endif()
  cmake_parse_arguments(pch "" "REUSE_FROM" "EXTRA" ${ARGN})
  if(pch_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${pch_REUSE_FROM})
  else()
    set(headers ${TEVAK2_PCH_HEADERS} ${pch_EXTRA})
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
endfunction()
