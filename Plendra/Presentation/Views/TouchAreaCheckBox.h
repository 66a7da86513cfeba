#pragma once

#include <QCheckBox>

namespace Plendra {

// A check box whose whole rectangle takes a tap, not only its small mark: a bare switch given
// a finger's room on the phone turns wherever in that room it is touched.
class TouchAreaCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    bool hitButton(const QPoint& pos) const override;
};

}  // namespace Plendra
