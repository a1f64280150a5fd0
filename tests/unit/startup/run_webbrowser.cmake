# Starts the built program as a user would, under the minimal platform that the web engine can
# draw on, with the web browser probe plugin: the console window must come up without the web
# engine's libraries, and a web browser window asked for from the console must then open, its
# code loaded from the module beside the program. The program must then end normally with the
# window still open (the event loop's result, 0).
#
#   cmake -DPROGRAM=<path> -DPROBE_FOLDER=<folder holding generic/> -DWORK=<scratch folder> -P run_webbrowser.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/tmp ${WORK}/runtime)
file(CHMOD ${WORK}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(ENV{QT_QPA_PLATFORM} minimal)
set(ENV{QTWEBENGINE_DISABLE_SANDBOX} 1)
set(ENV{QT_PLUGIN_PATH} ${PROBE_FOLDER})
set(ENV{QT_QPA_GENERIC_PLUGINS} webbrowserprobe)
set(ENV{HOME} ${WORK}/home)
set(ENV{XDG_CONFIG_HOME} ${WORK}/home/.config)
set(ENV{XDG_RUNTIME_DIR} ${WORK}/runtime)
set(ENV{TMPDIR} ${WORK}/tmp)

execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 100)
message(STATUS "program output:\n${output}")
# What the program wrote to its error stream, reports of a sanitized build among it, is read
# with the test's output.
message(STATUS "program errors:\n${errors}")
if(NOT output MATCHES "console shown; web engine loaded: no")
  message(FATAL_ERROR "the console window did not come up without the web engine (exit '${result}'):\n${errors}")
endif()
if(NOT output MATCHES "web browser window shown: WebBrowserView")
  message(FATAL_ERROR "no web browser window opened (exit '${result}'):\n${errors}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the program ended with '${result}', not 0, with a web browser window open:\n${errors}")
endif()
file(REMOVE_RECURSE ${WORK})
