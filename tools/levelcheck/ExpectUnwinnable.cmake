# Runs levelcheck on a database that must not pass: succeeds only when the checker exits with 1 and says
# that a level cannot be won (a crash or an unreadable file is a different failure and fails this test).
execute_process(COMMAND ${LEVELCHECK} ${DATABASE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "levelcheck exited with ${rc}, expected 1")
endif()
if(NOT out MATCHES "CANNOT BE WON")
  message(FATAL_ERROR "levelcheck did not report the level as unwinnable")
endif()
