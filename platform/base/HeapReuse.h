#pragma once
// How the process keeps the heap it frees. Memory handed back to the system
// is faulted in again, page by page, when it is next used; on the hosts we
// run on a fresh page costs far more than the work done on it. A card index
// of 10,000 jobs built and freed its objects over fresh pages every time.

// Freed memory stays with the process for reuse, up to a bound; blocks up
// to 16 MiB come from the heap rather than from a mapping of their own.
// Called once, first thing in main.
void KeepFreedHeapForReuse();
