#include "HardwareLink/WritingProgressionViewModel.h"

#include "HardwareLink/CircularProgressGeometry.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "Platform/DispatchQueue.h"
#include "Store/ProjectManager.h"

namespace Plendra {

void WritingProgressionViewModel::install(QorStandAloneManager& writer,
                                          const std::shared_ptr<Platform::DispatchQueue>& main,
                                          const std::shared_ptr<Popover>& popover) {
    std::weak_ptr<Popover> weak = popover;
    std::weak_ptr<Platform::DispatchQueue> queue = main;
    writer.sendWritingProgressionPerCent = [weak, queue](int64_t percent) {
        auto q = queue.lock();
        if (!q) return;
        q->async([weak, percent] {
            if (auto p = weak.lock(); p && p->showValue) p->showValue(percent);
            // Looked up again: drawing may have closed it.
            if (auto p = weak.lock();
                p && CircularProgressGeometry::closesAt(percent) && p->dismiss)
                p->dismiss();
        });
    };
}

std::string WritingProgressionViewModel::title(const ProjectManager& store) {
    return store.currentProject ? store.currentProject->name().value_or("") : std::string();
}

std::vector<RgbaColor> WritingProgressionViewModel::writtenAreaColors(
    const std::vector<PlayWriteAreaCellViewModel>& areas) {
    std::vector<RgbaColor> colours;
    for (const auto& a : areas)
        if (a.write > 0) colours.push_back(a.color);
    return colours;
}

}  // namespace Plendra
