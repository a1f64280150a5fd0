#pragma once

// Hands the memory of freed objects back to the system. The C library keeps freed small
// blocks for later use, so a process that once listed 100,000 items stays that large after
// the items are gone; trimming gives their pages back. Costs a few milliseconds on a large
// heap, so it runs where many items have just gone: a window closed, a long list cleared.
// Does nothing where the C library has no such call.
void releaseFreedMemory();

// The same on the next turn of the event loop, once however often it is asked for before
// then: for a window's destructor, after which its children are still to be deleted.
void releaseFreedMemoryLater();
