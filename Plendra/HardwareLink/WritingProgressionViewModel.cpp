/*
 * Moves each percentage the writer reports onto the main queue, where it updates the popover and,
 * near the end, closes it. The popover's callbacks sit in one shared object that queued tasks hold
 * weakly.
 */
#include "HardwareLink/WritingProgressionViewModel.h"

#include "HardwareLink/CircularProgressGeometry.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "Platform/DispatchQueue.h"
#include "Store/ProjectManager.h"

namespace Plendra {

// Attaching comes last: a report may arrive on another thread at once, so the callbacks and the
// queue must already be set.
WritingProgressionViewModel::WritingProgressionViewModel(
    QorStandAloneManager& writer, const std::shared_ptr<Platform::DispatchQueue>& main,
    Popover popover)
    : m_shown(
          std::make_shared<const Shown>(Shown{popover.showValue.value(), popover.dismiss.value()})),
      m_main(main),
      m_attached(writer.progress(), *this) {}

void WritingProgressionViewModel::sendWritingProgressionPerCent(int64_t percent) {
    auto q = m_main.lock();
    if (!q) return;
    std::weak_ptr<const Shown> weak = m_shown;
    // The task captures no `this`; once the view model is gone the lock gives null and neither
    // callback runs.
    q->async([weak, percent] {
        if (auto p = weak.lock(); p && p->showValue) p->showValue(percent);
        // Looked up again: drawing may have closed it.
        if (auto p = weak.lock(); p && CircularProgressGeometry::closesAt(percent) && p->dismiss)
            p->dismiss();
    });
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
