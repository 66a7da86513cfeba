/*
 * Turns a pair of values into thumb, track and fade frames, and touches back into values. A touch
 * first selects a thumb or the track; pan moves then shift that part, by distance travelled or in
 * snapped steps as isMoveByRange says, and the end of the pan clears the selection. Both kinds of
 * drag compare with state left by the previous event, so calls must come in the order panBegan,
 * panMoved, panEnded.
 */
#include "Controls/RangeSliderModel.h"

#include <algorithm>
#include <cmath>

namespace Plendra {

namespace {

// A double as a whole value, toward zero, kept inside what the values can hold.
int64_t whole(double v) {
    // Only a NaN differs from itself; it has no whole value to convert to.
    if (!(v == v)) return 0;
    // The limits lie inside the int64_t range, so the cast can't overflow.
    return int64_t(std::clamp(std::trunc(v), -4.0e18, 4.0e18));
}

}  // namespace

void RangeSliderModel::setLowerValue(int64_t value) { m_lower = std::max(value, minimumValue); }

void RangeSliderModel::setUpperValue(int64_t value) { m_upper = std::min(value, maximumValue); }

double RangeSliderModel::positionForValue(int64_t value) const {
    const double span = double(maximumValue) - double(minimumValue);
    if (!(span > 0)) return std::trunc(thumbWidth);
    // Values spread over the width left between the two thumbs. With 0 to 100, width 280 and
    // thumbs of 40, value 10 lands at 10 * 200 / 100 + 40 = 60.
    return std::trunc((double(value) - double(minimumValue)) * (width - 2 * thumbWidth) / span +
                      thumbWidth);
}

CanvasRect RangeSliderModel::lowerThumbFrame() const {
    // The position is the inner edge of either thumb: the lower one ends there, the upper one
    // starts there.
    return {positionForValue(m_lower) - thumbWidth, height / 2 - thumbWidth / 2, thumbWidth,
            thumbWidth};
}

CanvasRect RangeSliderModel::upperThumbFrame() const {
    return {positionForValue(m_upper), height / 2 - thumbWidth / 2, thumbWidth, thumbWidth};
}

CanvasRect RangeSliderModel::trackFrame() const { return {0, height / 7 * 3, width, height / 7}; }

CanvasRect RangeSliderModel::selectedTrackFrame() const {
    const double pl = positionForValue(m_lower);
    const double pu = positionForValue(m_upper);
    return {pl - 2, 3, pu - pl + 4, height - 6};
}

std::array<float, 4> RangeSliderModel::fadeLocations() const {
    const float n = float(m_upper - m_lower);
    if (!(n > 0)) return {0, 0, 1, 1};
    // Fades are lengths measured from the two ends. A range of 10 to 50 with fades of 10 gives 0,
    // 0.25, 0.75 and 1.
    return {0, float(fadeInValue) / n, (n - float(fadeOutValue)) / n, 1};
}

bool RangeSliderModel::fadeVisible() const {
    return !fadeBarHidden && (fadeInValue != 0 || fadeOutValue != 0);
}

CanvasRect RangeSliderModel::fadeInMarker() const {
    const CanvasRect t = selectedTrackFrame();
    const double n = double(m_upper - m_lower);
    // Measured from the selected track's left edge, not the slider's.
    const double x = n > 0 ? double(fadeInValue) * t.width / n : 0;
    return {x - 1, t.height / 9 * 5, 2, t.height / 9 * 4};
}

CanvasRect RangeSliderModel::fadeOutMarker() const {
    const CanvasRect t = selectedTrackFrame();
    const double n = double(m_upper - m_lower);
    const double x = n > 0 ? (n - double(fadeOutValue)) * t.width / n : t.width;
    return {x - 1, t.height / 9 * 5, 2, t.height / 9 * 4};
}

int64_t RangeSliderModel::snappedAt(double x) const {
    const double s = width > 0 ? (double(maximumValue) - double(minimumValue)) * x / width : 0;
    // Integer division drops the remainder: with 0 to 100, width 280 and range 15, x = 140 gives
    // 50, which snaps to 45.
    return step() * (whole(s) / step());
}

void RangeSliderModel::handleTouch(CanvasPoint p) {
    previousLocation = p;
    m_carry = 0;
    lastRangeValue = snappedAt(p.x);
    const CanvasRect lower = lowerThumbFrame();
    const CanvasRect upper = upperThumbFrame();
    // A thumb drawn under the touch takes it before the zones around both: on a short range
    // the lower zone reaches over the upper thumb.
    const bool onUpper = p.x >= upper.x && p.x <= upper.maxX() && p.x > lower.maxX();
    if (!onUpper && p.x >= lower.x - 20 && p.x <= lower.maxX() + 10) {
        lowerSelected = true;
    } else if (onUpper || (p.x >= upper.x - 10 && p.x <= upper.maxX() + 20)) {
        upperSelected = true;
    } else {
        if (selectedTrackFrame().contains(p)) trackSelected = true;
        send(m_events.touchDown);
        return;
    }
    trackHighlight = true;
    send(m_events.touchDown);
}

void RangeSliderModel::panBegan(CanvasPoint p) {
    handleTouch(p);
    // Needs the selection handleTouch has just made; dragging the whole track leaves the fade bar
    // shown.
    fadeBarHidden = lowerSelected || upperSelected;
}

void RangeSliderModel::panMoved(CanvasPoint p) {
    if (isDisable) return;
    if (isMoveByRange)
        dragToStep(p.x);
    else
        dragByDelta(p.x);
    // Updated after the drag, which measures its distance from the old location.
    previousLocation = p;
}

void RangeSliderModel::panEnded() {
    fadeBarHidden = false;
    lowerSelected = upperSelected = trackSelected = false;
    previousLocation.reset();
    m_carry = 0;
    // The selection is cleared even when disabled; only the events are held back.
    if (isDisable) return;
    send(m_events.restorePlayMode);
    send(m_events.touchUpInside);
}

void RangeSliderModel::dragByDelta(double x) {
    const double usable = width - 2 * thumbWidth;
    const double previous = previousLocation ? previousLocation->x : x;
    if (usable > 0)
        m_carry += (double(maximumValue) - double(minimumValue)) * (x - previous) / usable;
    // Slow drags would be lost without the carry. At half a unit per point, the first point moves
    // nothing and leaves 0.5, the second makes 1 and moves the value.
    const int64_t d = whole(m_carry);
    m_carry -= double(d);
    if (lowerSelected) {
        // The lower thumb stops one below the upper; the minimum is applied last and wins.
        m_lower = std::max(std::min(m_lower + d, m_upper - 1), minimumValue);
    } else if (upperSelected) {
        m_upper = std::min(std::max(m_upper + d, m_lower + 1), maximumValue);
    } else if (trackSelected) {
        moveRange(d);
    } else {
        m_carry = 0;
        return;
    }
    send(m_events.valueChanged);
}

void RangeSliderModel::moveRange(int64_t d) {
    // The length is kept when the range hits an end: 10 to 50 moved by -15 becomes 0 to 40.
    const int64_t w = m_upper - m_lower;
    if (m_lower + d < minimumValue) {
        m_upper = std::min(minimumValue + w, maximumValue);
        m_lower = minimumValue;
    } else if (m_upper + d > maximumValue) {
        m_lower = std::max(maximumValue - w, minimumValue);
        m_upper = maximumValue;
    } else {
        m_lower = std::max(m_lower + d, minimumValue);
        m_upper = std::min(m_upper + d, maximumValue);
    }
}

void RangeSliderModel::dragToStep(double x) {
    const int64_t s = snappedAt(x);
    if (lowerSelected) {
        m_lower = std::max(std::min(s, m_upper - 1), minimumValue);
    } else if (upperSelected) {
        m_upper = std::min(std::max(s, m_lower + 1), maximumValue);
    } else if (trackSelected) {
        stepRange(s);
    } else {
        lastRangeValue = s;
        return;
    }
    send(m_events.valueChanged);
    // Set after stepRange, which compares the new snapped value with the previous one.
    lastRangeValue = s;
}

void RangeSliderModel::stepRange(int64_t s) {
    const int64_t w = m_upper - m_lower;
    const int64_t r = step();
    // Only the direction counts, so one event moves the range by at most one step however far the
    // touch jumped.
    if (s > lastRangeValue) {
        // Too little room for a full step puts the range against the end: 55 to 95 with step 10
        // becomes 60 to 100.
        if (r >= maximumValue - m_upper) {
            m_upper = maximumValue;
            m_lower = std::max(maximumValue - w, minimumValue);
        } else {
            // Moves to the next multiple of the step: from 12 with step 10 the lower value becomes
            // 20.
            m_lower = std::max(r * (m_lower / r) + r, minimumValue);
            m_upper = std::min(m_lower + w, maximumValue);
        }
    } else if (s < lastRangeValue) {
        // An uneven value first drops to the multiple below, 12 to 10; an even one goes a full
        // step, 10 to 0.
        m_lower = std::max(m_lower % r != 0 ? r * (m_lower / r) : m_lower - r, minimumValue);
        m_upper = std::min(m_lower + w, maximumValue);
    }
}

}  // namespace Plendra
