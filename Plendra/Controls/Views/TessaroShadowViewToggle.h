#pragma once

#include "Controls/Views/TessaroShadowView.h"

namespace Plendra {

// A shadow panel under its own name, for the screens that tell them apart.
class TessaroShadowViewToggle : public TessaroShadowView {
    Q_OBJECT
public:
    using TessaroShadowView::TessaroShadowView;
};

}  // namespace Plendra
