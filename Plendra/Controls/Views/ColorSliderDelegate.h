#pragma once

#include <QColor>

namespace Plendra {

// Told each new colour of a hue slider.
class ColorSliderDelegate {
public:
    virtual void colorSliderDidChangeColor(const QColor& color) = 0;

protected:
    ~ColorSliderDelegate() = default;
};

}  // namespace Plendra
