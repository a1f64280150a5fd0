#pragma once

// The session key, the verifiers and the typed password live in the process while it runs,
// so the program keeps itself out of core dumps: at start-up it becomes non-dumpable (no core
// file, and no other unprivileged process may attach to it) with a core size limit of zero.
// A developer who needs a dump while debugging sets the environment variable
// QUORVANE_CLIENT_ALLOW_CORE_DUMPS to 1 before starting the program.
constexpr const char *AllowCoreDumpsVariable = "QUORVANE_CLIENT_ALLOW_CORE_DUMPS";

// True when the variable's value (null when it is not set) asks for dumps: exactly "1".
bool coreDumpsAllowed(const char *value);

// Applies the rule to the process, reading the variable. False when the system refused a
// step (logged); the program goes on either way.
bool keepSecretsOutOfCoreDumps();
