/*
 * Switches core dumps off through two independent system settings, so when one is refused the
 * failure is logged and the other is still tried.
 */
#include "coredumps.h"

#include <ace/Log_Msg.h>
#include <ace/OS_NS_stdlib.h>

#include <cerrno>
#include <cstring>

#if defined(__linux__)
#include <sys/prctl.h>
#endif
#if !defined(ACE_WIN32)
#include <sys/resource.h>
#endif

bool coreDumpsAllowed(const char *value) { return value != nullptr && std::strcmp(value, "1") == 0; }

bool keepSecretsOutOfCoreDumps() {
  if (coreDumpsAllowed(ACE_OS::getenv(AllowCoreDumpsVariable))) {
    ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: %C is set: core dumps may hold secrets\n"), AllowCoreDumpsVariable));
    return true;
  }
  bool kept = true;
#if defined(__linux__)
  if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: cannot make the process non-dumpable: %C\n"), std::strerror(errno)));
    kept = false;
  }
#endif
#if !defined(ACE_WIN32)
  // Both the soft and the hard limit drop to zero, so an unprivileged process cannot raise them
  // again later.
  const struct rlimit none = {0, 0};
  if (setrlimit(RLIMIT_CORE, &none) != 0) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: cannot turn core dumps off: %C\n"), std::strerror(errno)));
    kept = false;
  }
#endif
  return kept;
}
