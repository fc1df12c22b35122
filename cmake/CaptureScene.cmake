# One staged capture scene: runs the game with the scene's options and a
# screenshot path, then checks that the picture is not blank.
#   cmake -DGAME=... -DCHECK=... -DPICTURE=... -DSCENE_ARGS="a;b" -P CaptureScene.cmake
execute_process(COMMAND ${GAME} ${SCENE_ARGS} --screenshot ${PICTURE} --frames 3 --rd 2
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "\\[(info|warn|error)\\][^\n]*(staging|vista|found=|dim |jorv|Latte|Zodazed|lair|ark|seashell|waterfall|bridge|gate|phone|Stadium|Vadez|Homeroom|jade|moon|portal|blend|fluidstress|struct)[^\n]*" lines "${err}")
foreach(line ${lines})
  message(STATUS "${line}")
endforeach()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the scene ended with status ${status}\n${err}")
endif()
# A scene that says what it found must say it.
if(DEFINED REPORT AND NOT err MATCHES "${REPORT}")
  message(FATAL_ERROR "the scene did not report \"${REPORT}\"\n${err}")
endif()
execute_process(COMMAND ${CHECK} ${PICTURE} RESULT_VARIABLE blank OUTPUT_VARIABLE verdict)
message(STATUS "${verdict}")
if(NOT blank EQUAL 0)
  message(FATAL_ERROR "the capture of the scene is blank or missing")
endif()
