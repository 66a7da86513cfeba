/*
 * Backs the list of a scene's calendar triggers: it counts and describes the rows, and creates,
 * selects and deletes triggers. The scene is read afresh from the scene settings on each call, so
 * no trigger list is held here. Creating and selecting both hand the row index to the shared
 * editor and then have it load the trigger.
 */
#include "Timeline/CalendarTriggeringViewModel.h"

#include "Ground/CalendarDates.h"
#include "Ground/ProcessWide.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Store/ObjectContext.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroCalendarTrigger.h"
#include "Store/TessaroScene.h"
#include "Timeline/CalendarTriggerTexts.h"

namespace Plendra {

CalendarTriggeringViewModel::CalendarTriggeringViewModel(Links links) : m_links(std::move(links)) {}

CalendarTriggeringViewModel& CalendarTriggeringViewModel::shared() {
    return ProcessWide<CalendarTriggeringViewModel>::get("CalendarTriggeringViewModel");
}

TessaroScene* CalendarTriggeringViewModel::scene() const { return m_links.sceneSettings.scene; }

size_t CalendarTriggeringViewModel::count() const {
    return scene() ? scene()->calendarTriggers().size() : 0;
}

TessaroCalendarTrigger* CalendarTriggeringViewModel::triggerAt(size_t row) const {
    // No scene, or a row past the end, gives null, which `rowTexts` turns into empty texts and the
    // delete into false.
    if (!scene()) return nullptr;
    const auto triggers = scene()->calendarTriggers();
    return row < triggers.size() ? triggers[row] : nullptr;
}

CalendarTriggeringViewModel::RowTexts CalendarTriggeringViewModel::rowTexts(size_t row) const {
    const auto* t = triggerAt(row);
    if (!t) return {};
    return {triggerTimeText(*t) + "  " + triggerDayText(*t),
            dateRangeText(*t) + " " + repeatingText(*t)};
}

TessaroCalendarTrigger* CalendarTriggeringViewModel::createCalendarTrigger() {
    auto* target = scene();
    ObjectContext* context = m_links.context ? m_links.context() : nullptr;
    // Both are checked before the insert, so a refused create leaves no trigger in the context
    // without a scene.
    if (!target || !context) return nullptr;
    auto* trigger = context->insert<TessaroCalendarTrigger>();
    // Without an hour source the trigger starts at midnight; hour 14 gives 50,400,000 ms.
    const int hour = m_links.currentHour ? m_links.currentHour() : 0;
    trigger->setTriggerTime(int64_t(hour) * 3'600'000);
    target->addCalendarTriggersObject(trigger);
    // Computed after the add, so the count includes the new trigger, which is taken to be the last
    // row.
    m_links.editor.calendarTriggerIndex = int64_t(target->calendarTriggers().size()) - 1;
    m_links.editor.loadCalendarTrigger(target);
    return trigger;
}

void CalendarTriggeringViewModel::selectCalendarTrigger(size_t row) {
    // The index is set before the load, in the same order as after a create.
    m_links.editor.calendarTriggerIndex = int64_t(row);
    m_links.editor.loadCalendarTrigger(scene());
}

bool CalendarTriggeringViewModel::deleteCalendarTrigger(size_t row) {
    auto* trigger = triggerAt(row);
    if (!trigger) return false;
    // The editor lets go of the trigger before it is deleted, or it would keep a pointer to a
    // deleted object.
    if (m_links.editor.calendarTrigger == trigger) m_links.editor.calendarTrigger = nullptr;
    // A trigger without a context has nothing to delete it from, so it is only taken out of the
    // scene's list; the scene exists here because `triggerAt` found the row in it.
    if (auto* context = trigger->context())
        context->deleteObject(trigger);
    else
        scene()->removeObjectFromCalendarTriggersAtIndex(row);
    return true;
}

}  // namespace Plendra
