#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "HardwareLink/QorStandAloneManager.h"

namespace Plendra::PlayWriteTest {

// A percent as the writer tells it to whoever shows the write's progress.
inline void reportProgress(QorStandAloneManager& writer, int64_t percent) {
    writer.progress().tell([percent](QorStandAloneManager::Progress& shown) {
        shown.sendWritingProgressionPerCent(percent);
    });
}

// Hears the write's progress through `heard` (on the writer's thread) while it lives.
struct ProgressTap final : QorStandAloneManager::Progress {
    ProgressTap(QorStandAloneManager& writer, std::function<void(int64_t)> heard)
        : heard(std::move(heard)), attached(writer.progress(), *this) {}
    void sendWritingProgressionPerCent(int64_t percent) override { heard(percent); }
    std::function<void(int64_t)> heard;
    LockedListenerSlot<QorStandAloneManager::Progress>::Registration attached;
};

}  // namespace Plendra::PlayWriteTest
