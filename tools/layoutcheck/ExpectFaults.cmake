# Runs the layout check on a level database that must not pass: succeeds only when the game exits with 1
# and names the crowded floor's labels (a crash or an unreadable file is another failure and fails here).
execute_process(COMMAND ${GAME} --headless --data-dir ${DATA_DIR} --layoutcheck --level-data ${DATABASE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the layout check exited with ${rc}, expected 1")
endif()
# Four ten-digit numbers cannot share one floor of a seven-floor tower readably: they run into each other,
# are squeezed too small or spill over the tower beside; either way the check must name them.
if(NOT out MATCHES "level 1 at the start: labels? \"floor 1 [A-Za-z]+ [+]?[0-9]+\" (is too small to read|stands past its floor's wall|and \"floor 1 [A-Za-z]+ [+]?[0-9]+\" overlap)")
  message(FATAL_ERROR "the layout check did not name the crowded floor's labels")
endif()
