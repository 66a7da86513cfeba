#pragma once

#include <array>
#include <functional>
#include <optional>

#include "Ground/CanvasGeometry.h"
#include "Ground/ColorMix.h"
#include "Ground/HsbColor.h"

namespace Plendra {

class ColorMixingViewModel;

// The hue bar, the shade bar crossing it at the thumb, and the colour they
// pick: the thumb's height is the hue, the shade bar's shift under it how dark
// (left) or pale (right) the colour is.
class CrossColorSliderModel {
public:
    // `didChange` is told each colour the user makes (nullptr: nobody); `drawGradients`
    // each time the shown colour changes, for the bars' gradients (nullptr: nobody).
    CrossColorSliderModel(ColorMixingViewModel& model,
                          std::function<void(const ColorMix&)> didChange,
                          std::function<void()> drawGradients = nullptr);

    double trackWidth = 1;
    double thumbSize = 20;
    ColorMix colorMix = initialColorMix();
    std::array<double, 3> colorHSB{1, 1, 1};
    bool isThumbTouched = false;
    bool isSaturationSliderTouched = false;
    std::optional<CanvasPoint> lastPosition;

    static ColorMix initialColorMix();

    // The steps that make the bars and the thumb for a slider of this size.
    void layoutHueBar(double width, double height);
    void layoutSaturationBar(double width, double height);
    void setUpThumb(double width);
    // A layout pass: the shade bar, the hue bar, then the thumb.
    void layout(double width, double height);
    const CanvasRect& hueBar() const { return m_hueBar; }
    const CanvasRect& shadeBar() const { return m_shadeBar; }
    const CanvasRect& thumb() const { return m_thumb; }
    // Gradient colours for the current shade: nine hues top to bottom, and
    // black, the pure hue, white left to right.
    std::array<RgbaColor, 9> hueGradientColors() const;
    std::array<RgbaColor, 3> shadeGradientColors() const;
    RgbaColor thumbColor() const;

    // The owner's colour: shown, written to the shared model, nobody told.
    void setColorMix(const ColorMix& mix);
    void placeThumb();
    void colorFromPositions();
    // The gradients redrawn, the colour made the shared current colour.
    void publishColor();

    void touchBegan(CanvasPoint p);
    void touchMoved(CanvasPoint p);
    void touchEnded(CanvasPoint p);
    void doubleTap();

private:
    void dragThumb(CanvasPoint p);
    void dragSaturationBar(CanvasPoint p);
    void tapAt(CanvasPoint p);
    void moveThumbY(double y);
    void rebuildMix(const RgbaColor& c);
    void tell();

    ColorMixingViewModel& m_model;
    std::function<void(const ColorMix&)> m_didChange;
    std::function<void()> m_drawGradients;
    CanvasRect m_hueBar;
    CanvasRect m_shadeBar;
    CanvasRect m_thumb;
    bool m_shadeStartedNow = false;
};

}  // namespace Plendra
