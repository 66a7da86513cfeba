#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "Ground/CanvasGeometry.h"
#include "Ground/Required.h"

namespace Plendra {

// The two-thumb range of a timeline row: whole-number values, the frames of
// its parts, touch selection and the drags by delta or by snapped steps.
// Widths may be logical (a day of milliseconds); only the values are whole.
class RangeSliderModel {
public:
    // Control events and the clock hand-back at the end of a drag, every one given
    // (nullptr: nobody told).
    struct Events {
        Required<std::function<void()>> touchDown;
        Required<std::function<void()>> valueChanged;
        Required<std::function<void()>> touchUpInside;
        Required<std::function<void()>> restorePlayMode;
    };
    explicit RangeSliderModel(Events events) : m_events(std::move(events)) {}

    int64_t minimumValue = 0;
    int64_t maximumValue = 100;
    int64_t fadeInValue = 0;
    int64_t fadeOutValue = 0;
    double thumbWidth = 40;
    double width = 0;
    double height = 0;
    bool isDisable = false;
    bool isMoveByRange = false;
    int64_t range = 1;
    int64_t lastRangeValue = 0;

    bool lowerSelected = false;
    bool upperSelected = false;
    bool trackSelected = false;
    bool trackHighlight = false;
    bool fadeBarHidden = false;
    std::optional<CanvasPoint> previousLocation;

    int64_t lowerValue() const { return m_lower; }
    int64_t upperValue() const { return m_upper; }
    // Kept inside the bounds, not ordered: only drags keep lower below upper.
    void setLowerValue(int64_t value);
    void setUpperValue(int64_t value);

    double positionForValue(int64_t value) const;
    CanvasRect lowerThumbFrame() const;
    CanvasRect upperThumbFrame() const;
    CanvasRect trackFrame() const;
    CanvasRect selectedTrackFrame() const;
    // Gradient stops inside the selected track: 0, fade-in, fade-out, 1.
    std::array<float, 4> fadeLocations() const;
    bool fadeVisible() const;
    CanvasRect fadeInMarker() const;
    CanvasRect fadeOutMarker() const;

    void handleTouch(CanvasPoint p);
    void panBegan(CanvasPoint p);
    void panMoved(CanvasPoint p);
    void panEnded();

    void moveRange(int64_t shift);

private:
    void dragByDelta(double x);
    void dragToStep(double x);
    void stepRange(int64_t snapped);
    int64_t snappedAt(double x) const;
    int64_t step() const { return range < 1 ? 1 : range; }
    static void send(const std::function<void()>& event) {
        if (event) event();
    }

    Events m_events;
    int64_t m_lower = 10;
    int64_t m_upper = 50;
    // Value units moved but not yet whole: carried to the next event.
    double m_carry = 0;
};

}  // namespace Plendra
