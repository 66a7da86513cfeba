#pragma once

#include "Platform/DispatchQueue.h"

// Runs the work waiting on the main queue, where no event loop runs it (a fuzz target's
// process): the engines' draws, on painters already gone, do nothing, and do not pile up
// input after input. The queue then holds its work again.
inline void runWaitingMainWork() {
    Platform::DispatchQueue::setMainExecutor([](Platform::DispatchQueue::Work work) { work(); });
    Platform::DispatchQueue::setMainExecutor(nullptr);
}
