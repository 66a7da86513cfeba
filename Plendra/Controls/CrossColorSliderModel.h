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
    // `didChange` is told each colour the user makes (nullptr: nobody).
    CrossColorSliderModel(ColorMixingViewModel& model,
                          std::function<void(const ColorMix&)> didChange);

    double trackWidth = 1;
    double thumbSize = 20;
    ColorMix colorMix = initialColorMix();
    std::array<double, 3> colorHSB{1, 1, 1};
    bool isThumbTouched = false;
    bool isSaturationSliderTouched = false;
    std::optional<CanvasPoint> lastPosition;

    static ColorMix initialColorMix();

    // A layout pass for a slider of this size.
    void layout(double width, double height);
    const CanvasRect& hueBar() const { return m_hueBar; }
    const CanvasRect& shadeBar() const { return m_shadeBar; }
    const CanvasRect& thumb() const { return m_thumb; }
    // Gradient colours for the current shade: nine hues top to bottom, and
    // black, the pure hue, white left to right.
    std::array<RgbaColor, 9> hueGradient() const;
    std::array<RgbaColor, 3> shadeGradient() const;
    RgbaColor thumbColor() const;

    // The owner's colour: shown, written to the shared model, nobody told.
    void setColorMix(const ColorMix& mix);
    void placeThumb();
    void colorFromPositions();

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
    void publishColor();
    void tell();

    ColorMixingViewModel& m_model;
    std::function<void(const ColorMix&)> m_didChange;
    double m_width = 0;
    double m_height = 0;
    CanvasRect m_hueBar;
    CanvasRect m_shadeBar;
    CanvasRect m_thumb;
    bool m_shadeStartedNow = false;
};

}  // namespace Plendra
