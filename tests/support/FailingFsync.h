#pragma once

// For tests only: a program that links this has the C library's fsync stood in for, so that a
// test can make the next flushes fail as a disk whose write-back failed would (EIO), or a full
// one on a file system that allocates at write-back (ENOSPC, EDQUOT). Every other call passes
// through to the C library.
namespace FailingFsync {

// The next `count` calls fail with `error`; 0 ends it.
void failNext(int count, int error);
// The calls made since the program started.
int calls();

}  // namespace FailingFsync
