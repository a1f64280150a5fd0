# Starts the built program twice, as a user would, under the offscreen platform:
#  - from a folder without "content.rcc": it must stop at once with exit status 255 (-1);
#  - from its build folder, beside "content.rcc": it must still be running after a few
#    seconds (it has entered its event loop), and is then stopped.
#
#   cmake -DPROGRAM=<path> -DWORK=<scratch folder> -P run_program.cmake

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/without ${WORK}/home ${WORK}/tmp)
get_filename_component(name ${PROGRAM} NAME)
file(COPY ${PROGRAM} DESTINATION ${WORK}/without)

set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{HOME} ${WORK}/home)
set(ENV{XDG_CONFIG_HOME} ${WORK}/home/.config)
# The stopped program cannot remove its temporary copies: they stay inside the scratch folder.
set(ENV{TMPDIR} ${WORK}/tmp)

execute_process(COMMAND ${WORK}/without/${name} RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 255)
  message(FATAL_ERROR "without content.rcc the program ended with '${result}', not 255")
endif()
message(STATUS "without content.rcc: exit status 255")

get_filename_component(folder ${PROGRAM} DIRECTORY)
if(NOT EXISTS ${folder}/content.rcc)
  message(FATAL_ERROR "content.rcc is missing beside ${PROGRAM}")
endif()
execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE result TIMEOUT 4)
if(NOT result MATCHES "timeout")
  message(FATAL_ERROR "beside content.rcc the program ended early with '${result}'")
endif()
message(STATUS "beside content.rcc: still running after 4 s")
file(REMOVE_RECURSE ${WORK})
