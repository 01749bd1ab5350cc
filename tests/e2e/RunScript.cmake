# Plays one script headless in a fresh folder of its own (a first launch every time; two runs
# at once never share one) and checks the run: exit code 0, a trace of JSON lines, every shot
# the script names written as a PNG, then what the script expects to have been shown, heard,
# dumped and written (e2e_check, see CheckRun.cpp).
# A line "# args: ..." in the script adds those words to the command line (e.g. --pattern 3).
# With RELATIVE_DATA_DIR the game runs in the run's folder and is given "--data-dir data".
file(STRINGS "${SCRIPT}" args_line REGEX "^#[ \t]*args:" LIMIT_COUNT 1)
set(extra_args "")
if(args_line)
  string(REGEX REPLACE "^#[ \t]*args:[ \t]*" "" args_line "${args_line}")
  separate_arguments(extra_args UNIX_COMMAND "${args_line}")
endif()

# Runs of an hour ago or more go; the newer ones may belong to a run still going.
string(TIMESTAMP now "%s")
file(GLOB old_runs LIST_DIRECTORIES true "${WORK}/run-*")
foreach(old IN LISTS old_runs)
  file(TIMESTAMP "${old}" made "%s")
  if(made AND now GREATER 0)
    math(EXPR age "${now} - ${made}")
    if(age GREATER 3600)
      file(REMOVE_RECURSE "${old}")
    endif()
  endif()
endforeach()
string(RANDOM LENGTH 8 ALPHABET "0123456789abcdefghijklmnopqrstuvwxyz" token)
set(RUN "${WORK}/run-${now}-${token}")
file(MAKE_DIRECTORY "${RUN}/shots")
set(data_dir "${RUN}/data")
if(RELATIVE_DATA_DIR)
  set(data_dir "data")
endif()

execute_process(
  COMMAND "${EXECUTABLE}" --headless --script "${SCRIPT}" --assets "${ASSETS}"
          --data-dir "${data_dir}" --trace "${RUN}/trace.jsonl" --shot-dir "${RUN}/shots" ${extra_args}
  WORKING_DIRECTORY "${RUN}"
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

file(STRINGS "${RUN}/trace.jsonl" lines)
list(LENGTH lines count)
if(count EQUAL 0)
  message(FATAL_ERROR "${SCRIPT}: the trace is empty")
endif()

# Lines "# trace: TEXT", "# trace-once: TEXT" and "# trace-none: TEXT" in the script want some
# trace line, exactly one, or none to hold TEXT.
file(STRINGS "${SCRIPT}" wants REGEX "^#[ \t]*trace(-once|-none)?:")
foreach(want IN LISTS wants)
  string(REGEX MATCH "^#[ \t]*trace(-once|-none)?:[ \t]*(.*)$" _ "${want}")
  set(how "${CMAKE_MATCH_1}")
  set(text "${CMAKE_MATCH_2}")
  set(found 0)
  foreach(line IN LISTS lines)
    string(FIND "${line}" "${text}" at)
    if(NOT at EQUAL -1)
      math(EXPR found "${found} + 1")
    endif()
  endforeach()
  if((how STREQUAL "" AND found EQUAL 0) OR (how STREQUAL "-once" AND NOT found EQUAL 1)
     OR (how STREQUAL "-none" AND NOT found EQUAL 0))
    message(FATAL_ERROR "${SCRIPT}: ${found} trace lines hold '${text}' (wanted: trace${how})")
  endif()
endforeach()

file(STRINGS "${SCRIPT}" shots REGEX "^[ \t]*shot[ \t]+")
foreach(shot IN LISTS shots)
  string(REGEX REPLACE "^[ \t]*shot[ \t]+([^#]*[^# \t]).*$" "\\1" name "${shot}")
  if(NOT EXISTS "${RUN}/shots/${name}")
    message(FATAL_ERROR "${SCRIPT}: the shot ${name} was not written")
  endif()
  file(READ "${RUN}/shots/${name}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "89504e47")
    message(FATAL_ERROR "${SCRIPT}: ${name} is not a PNG")
  endif()
endforeach()

execute_process(
  COMMAND "${CHECKER}" "${SCRIPT}" "${RUN}"
  RESULT_VARIABLE checked
  OUTPUT_VARIABLE check_output
  ERROR_VARIABLE check_errors)
if(NOT checked EQUAL 0)
  message(FATAL_ERROR "${SCRIPT}: the run did not show what it should (shots in ${RUN}/shots):\n${check_errors}")
endif()
message(STATUS "${SCRIPT}: ${count} trace lines, ${check_output}shots in ${RUN}/shots")
