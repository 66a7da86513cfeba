#pragma once

#include <QPushButton>

namespace Plendra {

// A button whose whole rectangle takes a tap, also where its style draws it smaller (a style
// sheet's margin), so a small glyph can stand inside a finger's room.
class TouchAreaButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    bool hitButton(const QPoint& pos) const override;
};

}  // namespace Plendra
