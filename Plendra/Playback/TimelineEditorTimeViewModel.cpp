/*
 * Keeps four times, counted in hundredths of a second, consistent with one another and passes them
 * on to the timeline model. Typed edits enter at setSelectedPropertyValue, while the timeline
 * fills rows through setRowValues; both paths end by clamping the fades and then recomputing their
 * slider limits. While a selected row is retimed the timeline calls back into setRowValues, so one
 * edit can pass through the clamping more than once.
 */
#include "Playback/TimelineEditorTimeViewModel.h"

#include <algorithm>

#include "Ground/LocalizedTexts.h"
#include "Playback/TimelineViewModel.h"

namespace Plendra {

TimelineEditorTimeViewModel::TimelineEditorTimeViewModel(TimelineViewModel& timeline)
    : titleProperty{localizedText("Start"), localizedText("End"), localizedText("Fade In"),
                    localizedText("Fade Out")},
      m_timeline(timeline),
      m_registration(timeline.m_timeEditors, *this) {}

// With a row selected in the timeline, the clamping here also stores both fades in that layer. To
// load another layer's times, clear the timeline's selection first.
void TimelineEditorTimeViewModel::setRowValues(size_t row, const TimeFields& time) {
    if (row > FadeOut) return;
    timePropertyValues[row] = time;
    reload();
    clampFades();
    updateFadeMaxima();
}

void TimelineEditorTimeViewModel::resetTimeScale() {
    if (auto* v = m_views.get()) v->updateCollectionView();
    selectedCellIndex.reset();
    updateFadeMaxima();
    if (auto* v = m_miniViews.get(); phone && v)
        v->moveMiniView(showCollectionView ? viewHeight + 70 : 70);
}

int64_t TimelineEditorTimeViewModel::selectedPropertyValue() const {
    if (!selectedCellIndex || *selectedCellIndex > FadeOut) return 0;
    return timePropertyValues[*selectedCellIndex][field()];
}

int64_t TimelineEditorTimeViewModel::selectedPropertyMaxValue() const {
    if (!selectedCellIndex || *selectedCellIndex > FadeOut) return 0;
    return maxSliderValue[*selectedCellIndex][field()];
}

void TimelineEditorTimeViewModel::setSelectedPropertyValue(int64_t value) {
    if (!selectedCellIndex || *selectedCellIndex > FadeOut) return;
    const size_t row = *selectedCellIndex;
    // Read before the write below, because startChanged needs the old start to keep the layer's
    // length.
    const int64_t old = total(row);
    timePropertyValues[row][field()] = std::max<int64_t>(0, value);
    reload();
    TimelineViewModel& tl = m_timeline;
    switch (row) {
        case Start:
            startChanged(old);
            break;
        case End:
            endChanged();
            break;
        case FadeIn:
            if (tl.selectedEffectIndex) tl.setFadeIn(*tl.selectedEffectIndex, total(FadeIn));
            break;
        default:
            if (tl.selectedEffectIndex) tl.setFadeOut(*tl.selectedEffectIndex, total(FadeOut));
    }
    // Runs after the typed fade was stored, so a fade longer than the layer is overwritten with
    // the clamped one before the row's bar is redrawn.
    clampFades();
    tl.updateCellSelectedValues();
    updateFadeMaxima();
}

void TimelineEditorTimeViewModel::startChanged(int64_t oldStart) {
    if (total(Start) * 10 >= 86'399'990) {
        timePropertyValues[Start] = {23, 59, 59, 99};
        reload();
    }
    // Moving the start carries the end along: start 100 to 300 with end 500 gives end 700. The end
    // stops at 24:00, which shortens the layer.
    int64_t end = total(Start) + (total(End) - oldStart);
    if (end * 10 >= dayHundredths * 10) end = dayHundredths;
    TimelineViewModel& tl = m_timeline;
    const bool row = tl.selectedEffectIndex.has_value();
    // The end goes first: storing the start first would clamp the fades against the new start and
    // the old end, cutting them for good.
    if (row) tl.setEndTime(*tl.selectedEffectIndex, end);
    timePropertyValues[End] = timeComponents(end);
    reload();
    if (row) tl.setStartTime(*tl.selectedEffectIndex, total(Start));
}

void TimelineEditorTimeViewModel::endChanged() {
    const int64_t end = total(End);
    if (total(Start) >= end) {
        // An end at or before the start becomes one hundredth after it: start 500 with end 300
        // gives 501.
        timePropertyValues[End] = timeComponents(total(Start) + 1);
        reload();
    }
    if (end > dayHundredths - 1) {
        timePropertyValues[End] = timeComponents(dayHundredths);
        reload();
    }
    TimelineViewModel& tl = m_timeline;
    if (tl.selectedEffectIndex) tl.setEndTime(*tl.selectedEffectIndex, total(End));
}

void TimelineEditorTimeViewModel::clampFades() {
    const TimeFields length = timeComponents(total(End) - total(Start));
    for (size_t row : {size_t(FadeIn), size_t(FadeOut)})
        if (joinTime(timePropertyValues[row]) >= joinTime(length)) timePropertyValues[row] = length;
    reload();
    TimelineViewModel& tl = m_timeline;
    if (tl.selectedEffectIndex) {
        tl.setFadeIn(*tl.selectedEffectIndex, total(FadeIn));
        tl.setFadeOut(*tl.selectedEffectIndex, total(FadeOut));
    }
}

void TimelineEditorTimeViewModel::updateFadeMaxima() {
    const int64_t length = std::max<int64_t>(0, total(End) - total(Start));
    const int64_t h = length / 360'000, m = length / 6'000 % 60, s = length / 100 % 60;
    for (size_t row : {size_t(FadeIn), size_t(FadeOut)}) {
        auto& max = maxSliderValue[row];
        max[0] = h;
        // A field may reach its full range once a larger unit is nonzero. A length of 7550 (1 min
        // 15.50 s) allows 1 minute and 59 seconds; clampFades then cuts 1:59 back to 1:15.50.
        max[1] = h < 1 ? m : 59;
        max[2] = (h > 0 || max[1] > 0) ? 59 : s;
        max[3] = 99;
    }
}

}  // namespace Plendra
