#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ground/RgbaColor.h"
#include "HardwareLink/PlayWriteCells.h"

namespace Platform {
class DispatchQueue;
}

namespace Plendra {

class ProjectManager;
class QorStandAloneManager;

// The write progress popover's side of the writer: reports from any thread
// reach the popover on the main queue, in arrival order, and only while it
// exists; from 99 percent on it is dismissed.
class WritingProgressionViewModel {
public:
    struct Popover {
        std::function<void(int64_t percent)> showValue;
        std::function<void()> dismiss;
    };

    // Installs the receiver into the writer, replacing an earlier one. The
    // popover is held weakly: once the caller drops it, reports do nothing.
    static void install(QorStandAloneManager& writer,
                        const std::shared_ptr<Platform::DispatchQueue>& main,
                        const std::shared_ptr<Popover>& popover);

    // The popover's title: the open project's name.
    static std::string title(const ProjectManager& store);
    // The dots: the colours of the areas marked for writing, in area order.
    static std::vector<RgbaColor> writtenAreaColors(
        const std::vector<PlayWriteAreaCellViewModel>& areas);
};

}  // namespace Plendra
