/*
 * Reports the fault on stderr and flushes it before aborting, so it never returns.
 */
#include "Ground/ProcessWide.h"

#include <cstdio>
#include <cstdlib>

namespace Plendra {

void processWideFault(const char* name, const char* what) {
    std::fprintf(stderr, "Plendra: the process-wide %s %s\n", name, what);
    std::fflush(stderr);
    std::abort();
}

}  // namespace Plendra
