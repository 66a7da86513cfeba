#pragma once

#include "Controls/Views/TessaroButton.h"

namespace Plendra {

// A button that shows its image only, at the left, never its title.
class TessaroImageButton : public TessaroButton {
    Q_OBJECT
public:
    using TessaroButton::TessaroButton;
    void layoutSubviews() override;

protected:
    bool showsTitle() const override { return false; }
};

}  // namespace Plendra
