/*
 * Builds the shared parts of a parameter cell: the constructor picks a horizontal or a vertical
 * box layout, and the functions that add labels and controls append to it, so the order of the
 * calls is the order on screen. The separator line stays out of the layout and is placed by hand
 * at each resize. A left click that reaches the cell itself is reported through the selected
 * callback.
 */
#include "EffectEditors/Views/EffectParameterPageCell.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroSliderView.h"
#include "Presentation/Views/TouchAreaCheckBox.h"

namespace Plendra {

EffectParameterPageCell::EffectParameterPageCell(ParameterStyle s, bool phone,
                                                 const char* reuseIdentifier, QWidget* parent)
    : QWidget(parent), style(s), m_phone(phone) {
    setObjectName(QLatin1String(reuseIdentifier));
    // The casts give both arms the common base type, without which the conditional would not
    // compile.
    m_layout = phone ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                     : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    m_layout->setContentsMargins(10, 4, 10, 4);
}

QLabel* EffectParameterPageCell::addNameLabel(const char* outlet) {
    auto* label = new QLabel(this);
    label->setObjectName(QLatin1String(outlet));
    label->setAlignment(m_phone ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    // A fixed name width makes the controls start at the same x in every phone row whose name is
    // added first.
    if (m_phone) label->setFixedWidth(110);
    m_layout->addWidget(label);
    return label;
}

QLabel* EffectParameterPageCell::addValueLabel() {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("parameterValue"));
    label->setAlignment(Qt::AlignCenter);
    m_layout->addWidget(label);
    return label;
}

QCheckBox* EffectParameterPageCell::addSwitch() {
    // The whole control takes the tap: on the phone it is a finger's room around a small mark.
    auto* control = new TouchAreaCheckBox(this);
    control->setObjectName(QStringLiteral("switchControl"));
    m_layout->addWidget(control, 0, Qt::AlignCenter);
    return control;
}

TessaroSegmentedControl* EffectParameterPageCell::addDirectionSegments() {
    auto* control = new TessaroSegmentedControl(
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, this);
    control->setObjectName(QStringLiteral("directionSegmentedControl"));
    control->setMinimumSize(160, 30);
    m_layout->addWidget(control, 1);
    return control;
}

TessaroSliderView* EffectParameterPageCell::addSlider() {
    auto* slider = new TessaroSliderView(this);
    slider->setObjectName(QStringLiteral("sliderView"));
    slider->setIsVertical(false);
    m_layout->addWidget(slider, 1);
    return slider;
}

// The line gets its place only in resizeEvent, so it should exist before the cell is first laid
// out.
void EffectParameterPageCell::addLineView() {
    lineView = new QWidget(this);
    lineView->setObjectName(QStringLiteral("lineView"));
    lineView->setAttribute(Qt::WA_StyledBackground);
    lineView->setStyleSheet(QStringLiteral("background: rgb(226, 226, 226);"));
}

// Qt keeps sending the mouse to the widget that was pressed, so the rect test drops a release that
// was dragged off the cell.
void EffectParameterPageCell::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && selected)
        selected(this);
}

void EffectParameterPageCell::resizeEvent(QResizeEvent*) {
    // A cell of 100 by 60 has its line at x 99, from y 8, 44 high; below 16 the height stays 0.
    if (lineView) lineView->setGeometry(width() - 1, 8, 1, std::max(0, height() - 16));
}

}  // namespace Plendra
