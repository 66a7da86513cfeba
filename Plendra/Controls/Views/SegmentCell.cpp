/*
 * Creates a label, a segmented control, a button and a slider and sets them in one row in that
 * order. The segmented control and the slider share the spare width through equal stretch factors.
 */
#include "Controls/Views/SegmentCell.h"

#include <QHBoxLayout>

#include "Controls/Views/TessaroButton.h"
#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroSliderView.h"

namespace Plendra {

SegmentCell::SegmentCell(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    categoryLabel = new QLabel(this);
    segmentControl = new TessaroSegmentedControl({}, this);
    matrixArrangement = new TessaroButton(this);
    rotationSliderView = new TessaroSliderView(this);
    row->addWidget(categoryLabel);
    row->addWidget(segmentControl, 1);
    row->addWidget(matrixArrangement);
    row->addWidget(rotationSliderView, 1);
}

}  // namespace Plendra
