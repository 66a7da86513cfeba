#pragma once

#include "Controls/Views/TessaroShadowView.h"

namespace Plendra {

// A colour dot: the panel clipped to a disc of half the width it has when drawn.
class TessaroCircleShadowView : public TessaroShadowView {
    Q_OBJECT
public:
    using TessaroShadowView::TessaroShadowView;

protected:
    void paintPanel(QPainter& p) override;
    bool clipsToBounds() const override { return true; }
};

}  // namespace Plendra
