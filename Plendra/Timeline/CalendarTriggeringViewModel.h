#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "Ground/Required.h"

namespace Plendra {

class EditCalendarTriggerViewModel;
class ObjectContext;
class SceneSettingViewModel;
class TessaroCalendarTrigger;
class TessaroScene;

// The calendar triggers of the scene whose settings are open: adds them,
// chooses the one to edit and deletes them. Nothing here saves the store.
class CalendarTriggeringViewModel {
public:
    struct Links {
        SceneSettingViewModel& sceneSettings;
        EditCalendarTriggerViewModel& editor;
        // The store the new triggers go into.
        Required<std::function<ObjectContext*()>> context;
        // Hour of the day (0-23) a new trigger starts at: the program's is the local hour.
        Required<std::function<int()>> currentHour;
    };
    struct RowTexts {
        std::string dateLine;   // time text, two spaces, day text
        std::string rangeLine;  // span text, one space, repetition text
    };

    explicit CalendarTriggeringViewModel(Links links);
    static CalendarTriggeringViewModel& shared();

    TessaroScene* scene() const;
    size_t count() const;
    TessaroCalendarTrigger* triggerAt(size_t row) const;
    RowTexts rowTexts(size_t row) const;

    // A trigger at the current hour on the hour, appended and loaded into the
    // editor; none without a scene or a store.
    TessaroCalendarTrigger* createCalendarTrigger();
    // The row's trigger loaded into the editor.
    void selectCalendarTrigger(size_t row);
    // The trigger is deleted from the store, not only taken out of the list;
    // the editor lets go of it when it held this one. False past the rows.
    bool deleteCalendarTrigger(size_t row);

private:
    Links m_links;
};

}  // namespace Plendra
