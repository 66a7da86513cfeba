#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Ground/ListenerSlot.h"
#include "Ground/RgbaColor.h"

namespace Plendra {

class ClockEffects;
class ProjectManager;
class TessaroLayer;
class TimeViewModel;
class TimelineEditorTimeViewModel;

// One row of the timeline: a copy of its layer's timing.
struct TimelineEffectCellViewModel {
    std::string name;
    int64_t type = 0;
    int64_t startTimeEffect = 0;  // hundredths of a second
    int64_t endTimeEffect = 0;
    int64_t fadeIn = 0;
    int64_t fadeOut = 0;
    std::vector<RgbaColor> gradientColors;
    const TessaroLayer* layer = nullptr;  // the layer the row stands for
    bool operator==(const TimelineEffectCellViewModel&) const = default;
};

// The timeline's rows, one per layer of the current scene, and every change of
// a layer's timing made on it: into the stored layer, the running effect's
// layer and the clock, then saved. Row indexes are positions in the current
// layers; one outside the rows changes nothing.
class TimelineViewModel {
public:
    TimelineViewModel(ClockEffects& engine, ProjectManager& projectManager,
                      TimeViewModel& timeViewModel);

    std::atomic<int> timelineToggleValue{0};  // 1 while the timeline is shown
    std::atomic<bool> effectsArePlayed{false};
    bool paintMiniView = false;
    std::optional<size_t> selectedEffectIndex;
    std::vector<TimelineEffectCellViewModel> timelineCellVMs;
    int64_t lastTime = 0;  // hundredths of a second

    // The rows' screen while one is shown: it draws what the model changed. The editor
    // under the rows shows and hides itself; the rows' layout needs no call.
    class RowsView {
    public:
        virtual void reloadTimelineTableView() = 0;
        virtual void updateCellSelectedValues() = 0;
        virtual void disabledSliders() = 0;
        virtual void reinitView() = 0;

    protected:
        ~RowsView() = default;
    };
    [[nodiscard]] ListenerSlot<RowsView>::Registration attach(RowsView& view) {
        return {m_rowsViews, view};
    }
    // The selected row's bar follows its times; the bars follow whether effects play.
    void updateCellSelectedValues() const {
        if (auto* v = m_rowsViews.get()) v->updateCellSelectedValues();
    }
    void disabledSliders() const {
        if (auto* v = m_rowsViews.get()) v->disabledSliders();
    }

    // The time editor under the rows while one lives: it shows the selected row's times
    // and follows every retiming of that row.
    TimelineEditorTimeViewModel* timelineEditorTimeViewModel() const { return m_timeEditors.get(); }

    void reloadTimeline();
    // Whether the rows stand for the store's current layers in their order: the layer list
    // adds, removes and moves layers without the timeline.
    bool rowsCurrent() const;
    void addCellViewModel(const TessaroLayer& layer);
    // The layers were changed on another screen beside the rows (the effect editor, its save
    // or cancel): each row shows its layer again, in place and still selected, so a drag of
    // its bar starts from what is stored.
    void refreshRowsFromLayers();
    void setStartTime(size_t row, int64_t value);
    void setEndTime(size_t row, int64_t value);
    void setFadeIn(size_t row, int64_t value);
    void setFadeOut(size_t row, int64_t value);
    int64_t latestCellEndTime() const;
    // The time cursor was dragged to a position in milliseconds.
    void moveCursor(int64_t milliseconds, bool dragging);
    int64_t currentCursorTime();
    void selectEffect(size_t row);
    void moveEffect(size_t from, size_t to);
    // The row's layer becomes the store's current one.
    void makeLayerCurrent(size_t row);

private:
    friend class TimelineEditorTimeViewModel;
    // The newest editor answers; one made for a while hands back to the one before it.
    ListenerSlot<TimelineEditorTimeViewModel> m_timeEditors;
    ListenerSlot<RowsView> m_rowsViews;
    TessaroLayer* layerAt(size_t row) const;
    TimelineEffectCellViewModel rowOf(const TessaroLayer& layer) const;
    // False, with the rows loaded again, when they are out of step with the layers: a gesture
    // on a row that now stands for another layer changes none.
    bool rowsInStep();
    void showEditor(bool shown);
    void setEditorRow(size_t row, size_t editorRow, int64_t value);
    void retimed(TessaroLayer& layer);
    static void clearFavoriteMark(TessaroLayer& layer);
    void save();

    ClockEffects& m_engine;
    ProjectManager& m_projectManager;
    TimeViewModel& m_timeViewModel;
};

}  // namespace Plendra
