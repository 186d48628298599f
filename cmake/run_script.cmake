# Runs one driver script through the real binary with a fresh store.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${BIN} --headless --store ${WORK}/save.db --script ${SCRIPT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "driver script ${SCRIPT} exited with ${rc}")
endif()
