#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Ground/ListenerSlot.h"
#include "Ground/TimeProperty.h"

namespace Plendra {

class TimelineViewModel;

// The selected layer's Start, End, Fade In and Fade Out typed field by field.
// The four rows stay consistent: the end after the start and within a day, the
// fades no longer than the layer. Every change goes to the timeline model, which
// shows its selected row in the newest editor alive.
class TimelineEditorTimeViewModel {
public:
    enum Row : size_t { Start = 0, End = 1, FadeIn = 2, FadeOut = 3 };
    static constexpr int64_t dayHundredths = 8'640'000;

    explicit TimelineEditorTimeViewModel(TimelineViewModel& timeline);
    TimelineEditorTimeViewModel(const TimelineEditorTimeViewModel&) = delete;
    TimelineEditorTimeViewModel& operator=(const TimelineEditorTimeViewModel&) = delete;

    std::array<TimeFields, 4> timePropertyValues{};
    std::array<TimeFields, 4> maxSliderValue{
        TimeFields{23, 59, 59, 99}, {24, 59, 59, 99}, {23, 59, 59, 99}, {23, 59, 59, 99}};
    // The texts of "Start", "End", "Fade In" and "Fade Out" in the user's language.
    std::array<std::string, 4> titleProperty;
    bool showCollectionView = false;
    double viewHeight = 0;
    bool phone = false;
    std::optional<size_t> selectedCellIndex;
    std::optional<TimeProperty> timeProperty;

    // The fields' view while one is shown.
    class View {
    public:
        virtual void reloadCollectionView() = 0;
        virtual void updateCollectionView() = 0;

    protected:
        ~View() = default;
    };
    [[nodiscard]] ListenerSlot<View>::Registration attach(View& view) { return {m_views, view}; }
    // The phone canvas's minimap, moved above the editor (offset from the bottom).
    class MiniView {
    public:
        virtual void moveMiniView(double offset) = 0;

    protected:
        ~MiniView() = default;
    };
    [[nodiscard]] ListenerSlot<MiniView>::Registration attach(MiniView& view) {
        return {m_miniViews, view};
    }

    void setRowValues(size_t row, const TimeFields& time);
    void resetTimeScale();
    int64_t selectedPropertyValue() const;
    int64_t selectedPropertyMaxValue() const;
    void setSelectedPropertyValue(int64_t value);

    int64_t total(size_t row) const { return joinTime(timePropertyValues[row]); }

private:
    TimelineViewModel& m_timeline;
    ListenerSlot<MiniView> m_miniViews;
    ListenerSlot<TimelineEditorTimeViewModel>::Registration m_registration;
    ListenerSlot<View> m_views;

    size_t field() const { return size_t(timeProperty.value_or(TimeProperty::HOURS)); }
    void startChanged(int64_t oldStart);
    void endChanged();
    void clampFades();
    void updateFadeMaxima();
    void reload() const {
        if (auto* v = m_views.get()) v->reloadCollectionView();
    }
};

}  // namespace Plendra
