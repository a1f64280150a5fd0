# Starts the built program as a user would, with a core size limit above zero where the hard
# limit allows one, and with the core dump probe plugin: once the console window is up, the
# program must be non-dumpable and its core limit zero, unless the developer variable asks for
# dumps, in which case both stay as they were.
#
#   cmake -DPROGRAM=<path> -DPROBE_FOLDER=<folder holding generic/> -DWORK=<scratch folder> -P run_coredumps.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/tmp ${WORK}/runtime)
file(CHMOD ${WORK}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{QT_PLUGIN_PATH} ${PROBE_FOLDER})
set(ENV{QT_QPA_GENERIC_PLUGINS} coredumpprobe)
set(ENV{HOME} ${WORK}/home)
set(ENV{XDG_CONFIG_HOME} ${WORK}/home/.config)
set(ENV{XDG_RUNTIME_DIR} ${WORK}/runtime)
set(ENV{TMPDIR} ${WORK}/tmp)

# The shell raises the soft core limit (when the hard limit permits) and then becomes the
# program, so the program starts with dumps on and must turn them off itself.
set(start "ulimit -S -c 1024 2>/dev/null; exec \"$0\"")

function(run_program allow expected)
  if(allow)
    set(ENV{QUORVANE_CLIENT_ALLOW_CORE_DUMPS} 1)
  else()
    unset(ENV{QUORVANE_CLIENT_ALLOW_CORE_DUMPS})
  endif()
  execute_process(COMMAND sh -c "${start}" ${PROGRAM}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 90)
  message(STATUS "program output:\n${output}")
  # What the program wrote to its error stream, reports of a sanitized build among it, is read
  # with the test's output.
  message(STATUS "program errors:\n${errors}")
  if(NOT output MATCHES "${expected}")
    message(FATAL_ERROR "expected '${expected}' (exit '${result}'):\n${output}\n${errors}")
  endif()
endfunction()

run_program(OFF "console shown; dumpable: 0; core limit: 0\n")

# With the developer variable the program leaves both alone; where the soft limit could be
# raised, the probe sees it above zero still.
execute_process(COMMAND sh -c "ulimit -S -c 1024 2>/dev/null && ulimit -S -c" OUTPUT_VARIABLE raised
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(raised STREQUAL "1024")
  run_program(ON "console shown; dumpable: 1; core limit: [1-9][0-9]*\n")
else()
  run_program(ON "console shown; dumpable: 1; core limit: ")
endif()
file(REMOVE_RECURSE ${WORK})
