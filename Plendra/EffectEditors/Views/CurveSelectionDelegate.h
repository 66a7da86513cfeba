#pragma once

namespace Plendra {

// Told the position chosen in the choice list, once it is written into the current effect.
class CurveSelectionDelegate {
public:
    virtual void curveSelected(int position) = 0;

protected:
    ~CurveSelectionDelegate() = default;
};

}  // namespace Plendra
