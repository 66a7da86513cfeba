#include "Controls/CrossColorSliderModel.h"

#include <algorithm>
#include <cmath>

#include "Store/ColorMixingViewModel.h"

namespace Plendra {

namespace {

void centreAt(CanvasRect& r, double x, double y) {
    r.x = x - r.width / 2;
    r.y = y - r.height / 2;
}

double unitClamped(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

// A component of the colour the bars pick, as a whole number: the way from a colour through the
// thumb's place and back leaves it a hair below the byte it was (127.99999999999997 for 128), so
// a margin far below a byte keeps that byte.
double pickedComponent(double c) { return wholeComponent(c + 1e-9); }

}  // namespace

CrossColorSliderModel::CrossColorSliderModel(ColorMixingViewModel& model,
                                             std::function<void(const ColorMix&)> didChange,
                                             std::function<void()> drawGradients)
    : m_model(model),
      m_didChange(std::move(didChange)),
      m_drawGradients(std::move(drawGradients)) {}

ColorMix CrossColorSliderModel::initialColorMix() {
    ColorMix mix;
    mix.red = 255;
    mix.dimmer = 255;
    return mix;
}

void CrossColorSliderModel::layoutHueBar(double width, double height) {
    m_hueBar = {0, 0, trackWidth, height};
    centreAt(m_hueBar, width / 2, height / 2);
}

void CrossColorSliderModel::layoutSaturationBar(double width, double height) {
    m_shadeBar = {0, 0, width / 2, trackWidth};
    centreAt(m_shadeBar, width / 2, height / 2);
}

void CrossColorSliderModel::setUpThumb(double width) {
    const double t = thumbSize;
    m_thumb = {width / 2 - t / 2, m_thumb.y, t, t};
    placeThumb();
}

void CrossColorSliderModel::layout(double width, double height) {
    layoutSaturationBar(width, height);
    layoutHueBar(width, height);
    setUpThumb(width);
}

std::array<RgbaColor, 9> CrossColorSliderModel::hueGradientColors() const {
    std::array<RgbaColor, 9> colors;
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = HsbColor{double(i) * 0.125, colorHSB[1], colorHSB[2], 1}.rgb();
    return colors;
}

std::array<RgbaColor, 3> CrossColorSliderModel::shadeGradientColors() const {
    return {HsbColor{colorHSB[0], colorHSB[1], 0, 1}.rgb(), HsbColor{colorHSB[0], 1, 1, 1}.rgb(),
            HsbColor{colorHSB[0], 0, 1, 1}.rgb()};
}

RgbaColor CrossColorSliderModel::thumbColor() const {
    return m_model.currentColorMix.uiColor(m_model);
}

void CrossColorSliderModel::setColorMix(const ColorMix& mix) {
    // Placed by the colour before its dimmer: a drag keeps the dimmer, so a colour placed
    // dimmed would be dimmed again. A display colour past 1 (tints add unlimited) still
    // places the thumb on the bars.
    ColorMix undimmed = mix;
    undimmed.dimmer = 255;
    const HsbColor hsb = HsbColor::of(undimmed.uiColor(m_model));
    colorHSB = {unitClamped(hsb.hue), unitClamped(hsb.saturation), unitClamped(hsb.brightness)};
    colorMix = mix;
    publishColor();
    placeThumb();
}

void CrossColorSliderModel::placeThumb() {
    const double t = thumbSize;
    const auto [h, s, b] = colorHSB;
    const double y = h * (m_hueBar.height - t) + t / 2;
    const double x = m_thumb.center().x;
    centreAt(m_thumb, x, y);
    const double barX = s < 1 ? x - (m_shadeBar.width - t) * 0.5 * (1 - s)
                              : x + (m_shadeBar.width - t) * 0.5 * (1 - b);
    centreAt(m_shadeBar, barX, y);
}

void CrossColorSliderModel::colorFromPositions() {
    const double t = thumbSize;
    const double hueSpan = m_hueBar.height - t;
    const double shadeSpan = m_shadeBar.width - t;
    // A bar no larger than the thumb leaves nothing to pick: its middle counts.
    const double hue = hueSpan > 0 ? unitClamped((m_thumb.center().y - t / 2) / hueSpan) : 0;
    const double f =
        shadeSpan > 0 ? unitClamped((m_thumb.center().x - t / 2 - m_shadeBar.x) / shadeSpan) : 0.5;
    double saturation = 1;
    double brightness = 1;
    if (f > 0.5)
        saturation = 1 - (f - 0.5) * 2;
    else
        brightness = f * 2;
    colorHSB = {hue, saturation, brightness};
    rebuildMix(HsbColor{hue, saturation, brightness, 1}.rgb());
    publishColor();
}

void CrossColorSliderModel::rebuildMix(const RgbaColor& c) {
    ColorMix mix;
    mix.red = pickedComponent(c.red);
    mix.green = pickedComponent(c.green);
    mix.blue = pickedComponent(c.blue);
    mix.dimmer = m_model.currentColorMix.dimmer;
    colorMix = mix;
}

void CrossColorSliderModel::publishColor() {
    if (m_drawGradients) m_drawGradients();
    m_model.currentColorMix = colorMix;
    m_model.updateCurrentColor();
}

void CrossColorSliderModel::tell() {
    if (m_didChange) m_didChange(colorMix);
}

void CrossColorSliderModel::touchBegan(CanvasPoint p) {
    if (m_thumb.contains(p)) {
        isThumbTouched = true;
        lastPosition = p;
    } else if (m_shadeBar.contains(p)) {
        isSaturationSliderTouched = true;
        lastPosition = p;
    }
}

void CrossColorSliderModel::touchMoved(CanvasPoint p) {
    m_shadeStartedNow = false;
    if (isThumbTouched) dragThumb(p);
    // A shade drag the thumb drag just started has had its step.
    if (lastPosition && isSaturationSliderTouched && !m_shadeStartedNow) dragSaturationBar(p);
    lastPosition = p;
}

void CrossColorSliderModel::touchEnded(CanvasPoint p) {
    if (!lastPosition) {
        tapAt(p);
        return;
    }
    if (isThumbTouched) dragThumb(p);
    if (isSaturationSliderTouched) dragSaturationBar(p);
    lastPosition.reset();
    isThumbTouched = isSaturationSliderTouched = false;
}

void CrossColorSliderModel::moveThumbY(double y) {
    centreAt(m_thumb, m_thumb.center().x, y);
    centreAt(m_shadeBar, m_shadeBar.center().x, y);
}

void CrossColorSliderModel::dragThumb(CanvasPoint p) {
    const double last = lastPosition ? lastPosition->y : p.y;
    const double t = thumbSize;
    double y = m_thumb.center().y + (p.y - last);
    if ((p.x < m_thumb.x - 15 || p.x > m_thumb.maxX() + 15) && !isSaturationSliderTouched) {
        isSaturationSliderTouched = true;
        m_shadeStartedNow = true;
        dragSaturationBar(p);
    }
    // Past an end of the hue bar the thumb stops with its edge at that end.
    const double low = m_hueBar.y + t / 2;
    const double high = m_hueBar.maxY() - t / 2;
    y = low <= high ? std::clamp(y, low, high) : m_thumb.center().y;
    moveThumbY(y);
    colorFromPositions();
    tell();
}

void CrossColorSliderModel::dragSaturationBar(CanvasPoint p) {
    const double last = lastPosition ? lastPosition->x : p.x;
    double x = m_shadeBar.center().x + (p.x - last);
    if ((p.y < m_thumb.y - 5 || p.y > m_thumb.maxY() + 5) && !isThumbTouched) {
        isThumbTouched = true;
        dragThumb(p);
    }
    // The bar keeps reaching past both sides of the thumb.
    const double half = m_shadeBar.width / 2;
    const double low = m_thumb.maxX() - half;
    const double high = m_thumb.x + half;
    x = low <= high ? std::clamp(x, low, high) : m_shadeBar.center().x;
    centreAt(m_shadeBar, x, m_shadeBar.center().y);
    colorFromPositions();
    tell();
}

void CrossColorSliderModel::tapAt(CanvasPoint p) {
    if (p.x < m_thumb.x || p.x > m_thumb.maxX()) return;
    moveThumbY(p.y);
    colorFromPositions();
    tell();
}

void CrossColorSliderModel::doubleTap() {
    colorHSB[1] = colorHSB[2] = 1;
    rebuildMix(HsbColor{colorHSB[0], 1, 1, 1}.rgb());
    publishColor();
    placeThumb();
    tell();
}

}  // namespace Plendra
