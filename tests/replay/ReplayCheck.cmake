# Runs the game on a recording and checks what it says. Modes:
#   golden   the kept recording replays to the end and the printed final-state hash is the recorded one
#   altered  one tap of the recording moved aside: the replay must say it diverged, print another hash and
#            exit with 1
#   refused  recordings that are not recordings (garbage, cut short, a folder) are refused with one line and
#            exit status 2
#   fresh    a run recorded now replays to the same hash (the game is deterministic whatever its data)
# Variables: GAME (the executable), RECORDING (the kept recording), WORK (a scratch folder), MODE.

function(run_game out_code out_text)
  execute_process(COMMAND ${GAME} --headless ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE stdout
                  ERROR_VARIABLE stderr TIMEOUT 600)
  set(${out_code} "${code}" PARENT_SCOPE)
  set(${out_text} "${stdout}${stderr}" PARENT_SCOPE)
endfunction()

function(recorded_hash file out)
  file(STRINGS "${file}" lines REGEX "^hash [0-9a-f]+$")
  if(NOT lines)
    message(FATAL_ERROR "${file} holds no hash line")
  endif()
  string(REGEX REPLACE "^hash " "" hash "${lines}")
  set(${out} "${hash}" PARENT_SCOPE)
endfunction()

function(printed_hash text out)
  string(REGEX MATCH "final state hash: ([0-9a-f]+)" found "${text}")
  if(NOT found)
    message(FATAL_ERROR "the game printed no final state hash:\n${text}")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

if(MODE STREQUAL "golden")
  run_game(code text --replay "${RECORDING}")
  printed_hash("${text}" printed)
  recorded_hash("${RECORDING}" recorded)
  if(NOT code EQUAL 0 OR NOT printed STREQUAL recorded)
    message(FATAL_ERROR "replay of ${RECORDING}: exit ${code}, hash ${printed}, recorded ${recorded}\n${text}\n"
                        "A change to the game's rules or screens changes what the recorded input does: after such "
                        "a change, record the run again (see the README, \"Recording and replaying a run\").")
  endif()
  message(STATUS "replay matches: ${printed}")

elseif(MODE STREQUAL "altered")
  # The first tap (the first press of the run, on the first screen's button) lands in an empty corner.
  file(STRINGS "${RECORDING}" lines)
  set(altered "")
  set(moved FALSE)
  foreach(line IN LISTS lines)
    if(NOT moved AND line MATCHES "^frame ([0-9]+) down ")
      set(line "frame ${CMAKE_MATCH_1} down 3 3")
      set(moved TRUE)
    endif()
    string(APPEND altered "${line}\n")
  endforeach()
  file(WRITE "${WORK}/altered.rec" "${altered}")
  # Without the hashes on the way, the replay runs to the end and the final hash alone must tell.
  string(REGEX REPLACE "check [0-9]+ [0-9a-f]+\n" "" unchecked "${altered}")
  file(WRITE "${WORK}/unchecked.rec" "${unchecked}")
  recorded_hash("${RECORDING}" recorded)
  foreach(name altered unchecked)
    run_game(code text --replay "${WORK}/${name}.rec")
    printed_hash("${text}" printed)
    if(NOT code EQUAL 1 OR NOT text MATCHES "replay diverged" OR printed STREQUAL recorded)
      message(FATAL_ERROR "the ${name} recording was not caught: exit ${code}, hash ${printed}\n${text}")
    endif()
    string(REGEX MATCH "replay diverged[^\n]*" said "${text}")
    message(STATUS "${name}: ${said}")
  endforeach()

elseif(MODE STREQUAL "refused")
  file(WRITE "${WORK}/garbage.rec" "this is not a recording\n")
  file(STRINGS "${RECORDING}" head LIMIT_COUNT 10)
  string(REPLACE ";" "\n" head "${head}")
  file(WRITE "${WORK}/cut.rec" "${head}\n")
  file(MAKE_DIRECTORY "${WORK}/folder.rec")
  foreach(name garbage.rec cut.rec folder.rec)
    run_game(code text --replay "${WORK}/${name}")
    string(REGEX MATCHALL "\\[error\\][^\n]*" errors "${text}")
    list(LENGTH errors count)
    if(NOT code EQUAL 2 OR NOT count EQUAL 1 OR NOT errors MATCHES "Cannot replay .*${name}: ")
      message(FATAL_ERROR "${name}: exit ${code}, ${count} error line(s), not one clear refusal:\n${text}")
    endif()
    message(STATUS "${name}: ${errors}")
  endforeach()

elseif(MODE STREQUAL "fresh")
  run_game(code text --autoplay 3 --seed 11 --record "${WORK}/fresh.rec")
  printed_hash("${text}" first)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the recorded run failed (${code}):\n${text}")
  endif()
  recorded_hash("${WORK}/fresh.rec" recorded)
  run_game(code text --replay "${WORK}/fresh.rec")
  printed_hash("${text}" again)
  if(NOT code EQUAL 0 OR NOT again STREQUAL first OR NOT recorded STREQUAL first)
    message(FATAL_ERROR "a fresh recording did not replay: printed ${first}, recorded ${recorded}, replayed ${again}\n${text}")
  endif()

else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
