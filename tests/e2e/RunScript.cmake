# Plays one script headless in a fresh folder (a first launch every time) and checks the run:
# exit code 0, a trace of JSON lines, and every shot the script names written as a PNG.
# A line "# args: ..." in the script adds those words to the command line (e.g. --pattern 3).
file(STRINGS "${SCRIPT}" args_line REGEX "^#[ \t]*args:" LIMIT_COUNT 1)
set(extra_args "")
if(args_line)
  string(REGEX REPLACE "^#[ \t]*args:[ \t]*" "" args_line "${args_line}")
  separate_arguments(extra_args UNIX_COMMAND "${args_line}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/shots")
execute_process(
  COMMAND "${EXECUTABLE}" --headless --script "${SCRIPT}" --assets "${ASSETS}"
          --data-dir "${WORK}/data" --trace "${WORK}/trace.jsonl" --shot-dir "${WORK}/shots" ${extra_args}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 280)
if(NOT result EQUAL 0)
  string(LENGTH "${errors}" length)
  if(length GREATER 4000)
    math(EXPR start "${length} - 4000")
    string(SUBSTRING "${errors}" ${start} 4000 errors)
  endif()
  message(FATAL_ERROR "${SCRIPT} failed (${result}):\n${output}\n...${errors}")
endif()

file(STRINGS "${WORK}/trace.jsonl" lines)
list(LENGTH lines count)
if(count EQUAL 0)
  message(FATAL_ERROR "${SCRIPT}: the trace is empty")
endif()
foreach(line IN LISTS lines)
  string(JSON kind ERROR_VARIABLE bad GET "${line}" kind)
  if(bad)
    message(FATAL_ERROR "${SCRIPT}: trace line is not JSON with a kind: ${line}")
  endif()
endforeach()

file(STRINGS "${SCRIPT}" shots REGEX "^[ \t]*shot[ \t]+")
foreach(shot IN LISTS shots)
  string(REGEX REPLACE "^[ \t]*shot[ \t]+([^#]*[^# \t]).*$" "\\1" name "${shot}")
  if(NOT EXISTS "${WORK}/shots/${name}")
    message(FATAL_ERROR "${SCRIPT}: the shot ${name} was not written")
  endif()
  file(READ "${WORK}/shots/${name}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "89504e47")
    message(FATAL_ERROR "${SCRIPT}: ${name} is not a PNG")
  endif()
endforeach()
message(STATUS "${SCRIPT}: ${count} trace lines, shots in ${WORK}/shots")
