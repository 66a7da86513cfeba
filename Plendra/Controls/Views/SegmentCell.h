#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace Plendra {

class TessaroSegmentedControl;
class TessaroButton;
class TessaroSliderView;

// A fixture-property row: a segmented control, its category label, the
// matrix-arrangement button and the rotation slider.
class SegmentCell : public QWidget {
    Q_OBJECT
public:
    explicit SegmentCell(QWidget* parent = nullptr);
    QPointer<TessaroSegmentedControl> segmentControl;
    QPointer<QLabel> categoryLabel;
    QPointer<TessaroButton> matrixArrangement;
    QPointer<TessaroSliderView> rotationSliderView;
};

}  // namespace Plendra
