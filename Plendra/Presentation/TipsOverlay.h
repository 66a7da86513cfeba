#pragma once

namespace Plendra {

// The tips overlay's container on the canvas screen: shown or hidden whole.
class TipsOverlay {
public:
    virtual void showTips(bool on) = 0;

protected:
    ~TipsOverlay() = default;
};

}  // namespace Plendra
