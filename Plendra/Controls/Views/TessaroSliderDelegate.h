#pragma once

namespace Plendra {

class TessaroSliderView;

// Told after every value change of a slider view the user makes; it reads the view's value and,
// where one delegate serves several sliders, its tag.
class TessaroSliderDelegate {
public:
    virtual void sliderViewDidChangeValue(TessaroSliderView* view) = 0;

protected:
    ~TessaroSliderDelegate() = default;
};

}  // namespace Plendra
