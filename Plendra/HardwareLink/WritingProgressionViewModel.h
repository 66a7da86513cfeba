#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ground/LockedListenerSlot.h"
#include "Ground/Required.h"
#include "Ground/RgbaColor.h"
#include "HardwareLink/PlayWriteCells.h"
#include "HardwareLink/QorStandAloneManager.h"

namespace Platform {
class DispatchQueue;
}

namespace Plendra {

class ProjectManager;

// The write progress popover's side of the writer, for one showing: attached to the writer
// while it lives, reports from any thread reach the popover on the main queue, in arrival
// order, and only while this exists; from 99 percent on the popover is dismissed.
class WritingProgressionViewModel final : private QorStandAloneManager::Progress {
public:
    struct Popover {
        Required<std::function<void(int64_t percent)>> showValue;
        Required<std::function<void()>> dismiss;
    };

    WritingProgressionViewModel(QorStandAloneManager& writer,
                                const std::shared_ptr<Platform::DispatchQueue>& main,
                                Popover popover);
    WritingProgressionViewModel(const WritingProgressionViewModel&) = delete;
    WritingProgressionViewModel& operator=(const WritingProgressionViewModel&) = delete;

    // The popover's title: the open project's name.
    static std::string title(const ProjectManager& store);
    // The dots: the colours of the areas marked for writing, in area order.
    static std::vector<RgbaColor> writtenAreaColors(
        const std::vector<PlayWriteAreaCellViewModel>& areas);

private:
    struct Shown {
        std::function<void(int64_t percent)> showValue;
        std::function<void()> dismiss;
    };
    void sendWritingProgressionPerCent(int64_t percent) override;

    // Held weakly by the reports queued on the main queue.
    std::shared_ptr<const Shown> m_shown;
    std::weak_ptr<Platform::DispatchQueue> m_main;
    // Last: detached first, so no report is queued once the rest goes.
    LockedListenerSlot<QorStandAloneManager::Progress>::Registration m_attached;
};

}  // namespace Plendra
