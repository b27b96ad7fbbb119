# Runs the layout check on a level database that must not pass: succeeds only when the game exits with 1
# and names a label squeezed too small to read (a crash or an unreadable file is a different failure and fails this test).
execute_process(COMMAND ${GAME} --headless --data-dir ${DATA_DIR} --layoutcheck --level-data ${DATABASE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the layout check exited with ${rc}, expected 1")
endif()
if(NOT out MATCHES "level 1 at the start: label \"floor 1 [A-Za-z]+ [+]?[0-9]+\" is too small to read")
  message(FATAL_ERROR "the layout check did not name the label too small to read")
endif()
