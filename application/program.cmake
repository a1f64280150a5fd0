# The program: a thin main over the layers, with the compiled-in resource bundles linked
# whole and "content.rcc" beside it. The main body is a library of its own so that the
# start-up tests can run it in-process.
add_library(applicationmain STATIC applicationmain.cpp applicationmain.h)
target_link_libraries(applicationmain PUBLIC application model gui network core proto Qt5::Widgets PkgConfig::ACE)
client_target_defaults(applicationmain)

add_executable(QuorvaneClient main.cpp)
target_link_libraries(QuorvaneClient PRIVATE applicationmain resources)
client_target_defaults(QuorvaneClient)
set_target_properties(QuorvaneClient PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/application)
add_dependencies(QuorvaneClient content_rcc)

# The web browser module beside the program, loaded when the first web browser window opens.
# It takes the rest of the client from the program, which exports its symbols for it.
add_library(QuorvaneWebBrowser MODULE $<TARGET_OBJECTS:webbrowser>)
target_link_libraries(QuorvaneWebBrowser PRIVATE Qt5::WebEngineWidgets)
set_target_properties(QuorvaneWebBrowser PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/application)
set_target_properties(QuorvaneClient PROPERTIES ENABLE_EXPORTS ON)
add_dependencies(QuorvaneClient QuorvaneWebBrowser)

# The body layout worker beside the program: bodies are laid out in it first, and a layout past
# its time ends with the worker (gui/lib/layouttrial.h).
add_executable(QuorvaneBodyLayout bodylayoutmain.cpp)
target_link_libraries(QuorvaneBodyLayout PRIVATE gui resources)
client_target_defaults(QuorvaneBodyLayout)
set_target_properties(QuorvaneBodyLayout PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/application)
add_dependencies(QuorvaneClient QuorvaneBodyLayout)
