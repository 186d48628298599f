# Runs one driver script through the real binary with a fresh store.
# A script may begin from the middle of the game: lines of the form
#   # store: {"bag": "potion1,orvanebook", "east|wall|box": 1}
# are written into the fresh store (through the game's own store code) before launch.
# EMULATOR (may be empty) runs the programs: Node.js for the wasm build.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} seeds REGEX "^# store: ")
foreach(seed ${seeds})
  string(REGEX REPLACE "^# store: " "" keys "${seed}")
  execute_process(COMMAND ${EMULATOR} ${SEED} ${WORK}/save.db "${keys}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not seed the store of ${SCRIPT} with ${keys}")
  endif()
endforeach()
execute_process(COMMAND ${EMULATOR} ${BIN} --headless --store ${WORK}/save.db --script ${SCRIPT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "driver script ${SCRIPT} exited with ${rc}")
endif()
