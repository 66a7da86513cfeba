/*
 * Moves a group of objects by weights fixed at the start of a drag. loadWarpables collects the
 * objects and measures their box, computeProportionalMoves gives each a weight from 0 to 1, and
 * warpTo applies the drag through it. The touch origin must be set, and the box measured, before
 * the weights are computed.
 */
#include "Canvas/WarpManager.h"

#include <algorithm>

namespace Plendra {

namespace {

enum class Rule { Middle, Near, Far };

// Picks the falloff from the band the touch lies in. An undivided axis always gets Middle, so its
// stale dividers are not used.
Rule ruleFor(bool divided, double t, double d1, double d2) {
    if (!divided || (d1 <= t && t <= d2)) return Rule::Middle;
    return t < d1 ? Rule::Near : Rule::Far;
}

// lowEdge/highEdge are the box's left/right (or top/bottom).
double weight(Rule rule, double d, double t, double lowEdge, double highEdge, double q) {
    const double toHigh = highEdge - t, toLow = t - lowEdge;
    // An object level with the touch follows fully on this axis; returning early also avoids 0 / 0
    // when the touch is on an edge.
    if (d == 0) return 1;
    double w = 0;
    switch (rule) {
        // A parabola that reaches 0 at the edge on the object's side: in a box from 0 to 300
        // touched at 150, an object at 225 gets 1 - 75² / 150² = 0.75.
        case Rule::Middle: {
            const double ref = d >= 0 ? toHigh : toLow;
            w = 1 - d * d / (ref * ref);
            break;
        }
        // A bell curve measured against the far edge. `q` is negative, about -4.19, so the weight
        // shrinks with distance: touched at 60 in a box from 0 to 300, an object at 180 gets
        // exp(-4.19 * 0.25), about 0.35.
        case Rule::Near:
            w = std::exp(q * d * d / (toHigh * toHigh));
            break;
        case Rule::Far:
            w = std::exp(q * d * d / (toLow * toLow));
            break;
    }
    // A touch on an edge or outside the box would divide by nothing or give
    // negative weights: an object then follows nothing rather than backwards.
    if (!std::isfinite(w)) return 0;
    return std::clamp(w, 0.0, 1.0);
}

}  // namespace

void WarpManager::warpedBounds(const std::vector<WarpableObject>& objects, Bounds& b) {
    b = Bounds{};
    if (objects.empty()) return;
    // Starts from the first object, since starting from zeros would stretch the box to the origin.
    b.left = objects.front().warpedLeft;
    b.top = objects.front().warpedTop;
    b.right = objects.front().warpedRight;
    b.bottom = objects.front().warpedBottom;
    for (const auto& o : objects) {
        b.left = std::min(b.left, o.warpedLeft);
        b.top = std::min(b.top, o.warpedTop);
        b.right = std::max(b.right, o.warpedRight);
        b.bottom = std::max(b.bottom, o.warpedBottom);
    }
    b.centerX = (b.left + b.right) * 0.5;
    b.centerY = (b.top + b.bottom) * 0.5;
}

void WarpManager::loadWarpables(const std::vector<TessaroTouchMoveView::Ref>& views) {
    warpableObjectList.clear();
    for (const auto& v : views)
        if (v) warpableObjectList.emplace_back(v);
    updateDisplayProperties(true);
}

// Measures the box again after each move. Without `reset`, an axis that has lost its dividers
// stays undivided until the next loadWarpables.
void WarpManager::updateDisplayProperties(bool reset) {
    auto& p = warpDisplayProperties;
    warpedBounds(warpableObjectList, p.bounds);
    if (reset || p.horizontallyDivided) p.updateXDividers();
    if (reset || p.verticallyDivided) p.updateYDividers();
}

void WarpManager::computeProportionalMoves() {
    const auto& p = warpDisplayProperties;
    const double q = LOG_ANCHOR_PROPORTION / LOG_BELL_CURVE_BASE;
    const double tx = touchOriginalX, ty = touchOriginalY;
    const Rule rx = ruleFor(p.horizontallyDivided, tx, p.x1, p.x2);
    const Rule ry = ruleFor(p.verticallyDivided, ty, p.y1, p.y2);
    for (auto& o : warpableObjectList) {
        const double wx = weight(rx, o.originalX - tx, tx, p.bounds.left, p.bounds.right, q);
        const double wy = weight(ry, o.originalY - ty, ty, p.bounds.top, p.bounds.bottom, q);
        // One weight serves both directions, so an object moves parallel to the finger, only less
        // far.
        o.proportionalMove = wx * wy;
    }
}

// Works from the original positions and the whole drag, so repeated calls don't add up: at weight
// 0.75 a drag of 40 moves an object 30.
void WarpManager::warpTo(double x, double y) {
    const double dx = x - touchOriginalX, dy = y - touchOriginalY;
    for (auto& o : warpableObjectList)
        o.moveTo(o.originalX + dx * o.proportionalMove, o.originalY + dy * o.proportionalMove);
    updateDisplayProperties(false);
}

// Unlike warpTo, this starts from the warped positions, so `s` is a step on top of earlier
// scaling: about a centre of 100, an object at 140 goes to 160 for 1.5.
void WarpManager::scaleWarp(double s) {
    if (!std::isfinite(s)) return;
    const double cx = warpDisplayProperties.bounds.centerX;
    const double cy = warpDisplayProperties.bounds.centerY;
    for (auto& o : warpableObjectList)
        o.moveTo(cx + (o.warpedX - cx) * s, cy + (o.warpedY - cy) * s);
    updateDisplayProperties(false);
}

}  // namespace Plendra
