/*
 * Trims the glibc heap at once, or from a zero timer on the application object, with one flag
 * merging requests until it fires.
 */
#include "freedmemory.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

bool g_pending = false;

}  // namespace

void releaseFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void releaseFreedMemoryLater() {
  if (g_pending || QCoreApplication::instance() == nullptr)
    return;
  g_pending = true;
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    g_pending = false;
    releaseFreedMemory();
  });
}
