#include "applicationmain.h"

#include <ace/OS_main.h>

// ACE's main wrapper: on platforms whose ACE object manager is not static, ACE_TMAIN brings
// it up around the main body; elsewhere the object manager is already up and ACE_TMAIN is
// the plain entry.
int ACE_TMAIN(int argc, ACE_TCHAR *argv[]) { return applicationMain(argc, argv); }
