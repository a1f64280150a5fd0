#pragma once

// The program's main body: system log, application object, style, icon, resources, names,
// translation, time zones, spell checker, meta-types, the bus and the event loop. Returns the
// process exit code: the event loop's result, 1 after an uncaught exception, -1 when the
// external resource file "content.rcc" beside the executable cannot be registered.
int applicationMain(int argc, char *argv[]);
