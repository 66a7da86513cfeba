#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "Ground/ListenerSlot.h"
#include "Ground/TimeProperty.h"
#include "Ground/TriggerTimeType.h"

namespace Plendra {

class TessaroCalendarTrigger;
class TessaroScene;

// Edits the stored calendar trigger live: every change goes straight into the
// store's object; the store is saved with the project. Without a trigger loaded
// every change does nothing.
class EditCalendarTriggerViewModel {
public:
    // (month index 0-11, day index 0-30) of today in the process's zone.
    using Today = std::function<std::pair<int, int>()>;

    EditCalendarTriggerViewModel();
    // The one editor model the trigger list, editor and day-rule screens share.
    static EditCalendarTriggerViewModel& shared();

    // The trigger's editor screen while one is shown.
    class Editor {
    public:
        virtual void reloadTableView() = 0;
        // Typing ends (the typed interval is committed).
        virtual void endEditing() = 0;
        // The trigger's time under its time rule, for the rule to show again when chosen.
        virtual void updateTimeCache(int64_t time, TriggerTimeType type) = 0;

    protected:
        ~Editor() = default;
    };
    [[nodiscard]] ListenerSlot<Editor>::Registration attach(Editor& editor) {
        return {m_editors, editor};
    }

    int64_t calendarTriggerIndex = 0;
    TessaroCalendarTrigger* calendarTrigger = nullptr;
    Today today;

    // Tell the editor, if one is shown.
    void reloadTableView() const;
    void endEditing() const;

    // The scene's trigger at `calendarTriggerIndex`; none without a scene or
    // with an index past its list.
    void loadCalendarTrigger(const TessaroScene* scene);
    void selectTimeType(int64_t index, int64_t time, bool negative);
    void switchDateRange(bool on);
    void switchRepeating(bool on);
    void changeDateRange(int64_t startMonth, std::optional<int64_t> startDay, int64_t endMonth,
                         std::optional<int64_t> endDay);
    void changeTimeSign(bool negative);
    void changeTriggerTime(int64_t value, TimeProperty field, bool negative);
    void changeRepeatingStopTime(int64_t value, TimeProperty field);
    void selectDayType(int64_t index);

    // A time in ms with its hours or (any other field) minutes replaced;
    // seconds and hundredths stay.
    static int64_t replaceTimeField(int64_t milliseconds, int64_t value, TimeProperty field);

private:
    void report();
    void reload();

    ListenerSlot<Editor> m_editors;
};

}  // namespace Plendra
