#include "EffectEditors/Views/EffectParameterCell.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <cmath>

#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroSliderView.h"
#include "EffectEditors/Views/EffectParameterCellDelegate.h"

namespace Plendra {

const char* EffectParameterCell::reuseIdentifier(ParameterStyle style, bool phone) {
    switch (style) {
        case ParameterStyle::percent:
            return phone ? "parameterEffectCellPhone" : "effectParameterCell";
        case ParameterStyle::choice:
            return "effectListCell";
        case ParameterStyle::toggle:
            return "effectSwitchCell";
        case ParameterStyle::segments:
            break;
    }
    return "effectDirectionCell";
}

EffectParameterCell::EffectParameterCell(ParameterStyle s, bool onPhone,
                                         EffectParameterCellDelegate& cellDelegate,
                                         std::function<void(EffectParameterCell*)> onSelected,
                                         QWidget* parent)
    : QWidget(parent),
      style(s),
      phone(onPhone),
      delegate(cellDelegate),
      selected(std::move(onSelected)) {
    setObjectName(QLatin1String(reuseIdentifier(s, onPhone)));
    // Columns stack their name over the control; rows put them side by side.
    QBoxLayout* layout = phone ? static_cast<QBoxLayout*>(new QHBoxLayout(this))
                               : static_cast<QBoxLayout*>(new QVBoxLayout(this));
    layout->setContentsMargins(10, 4, 10, 4);
    parameterName = new QLabel(this);
    parameterName->setObjectName(QStringLiteral("parameterName"));
    parameterName->setAlignment(phone ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (phone) parameterName->setFixedWidth(110);
    layout->addWidget(parameterName);
    switch (style) {
        case ParameterStyle::percent:
        case ParameterStyle::choice:
            parameterValue = new QLabel(this);
            parameterValue->setObjectName(QStringLiteral("parameterValue"));
            parameterValue->setAlignment(Qt::AlignCenter);
            layout->addWidget(parameterValue);
            if (style == ParameterStyle::percent && phone) {
                sliderView = new TessaroSliderView(this);
                sliderView->setObjectName(QStringLiteral("sliderView"));
                sliderView->setIsVertical(false);
                layout->addWidget(sliderView, 1);
                sliderView->delegate = this;
            }
            break;
        case ParameterStyle::toggle:
            switchControl = new QCheckBox(this);
            switchControl->setObjectName(QStringLiteral("switchControl"));
            layout->addWidget(switchControl, 0, Qt::AlignCenter);
            connect(switchControl, &QCheckBox::clicked, this,
                    &EffectParameterCell::switchValueChanged);
            break;
        case ParameterStyle::segments:
            directionSegmentedControl =
                new TessaroSegmentedControl({QStringLiteral("1"), QStringLiteral("2"),
                                             QStringLiteral("3"), QStringLiteral("4")},
                                            this);
            directionSegmentedControl->setObjectName(QStringLiteral("directionSegmentedControl"));
            directionSegmentedControl->setMinimumSize(160, 30);
            layout->addWidget(directionSegmentedControl, 1);
            connect(directionSegmentedControl, &TessaroSegmentedControl::valueChanged, this,
                    &EffectParameterCell::directionValueChanged);
            break;
    }
    if (!phone && style != ParameterStyle::segments) {
        lineView = new QWidget(this);
        lineView->setObjectName(QStringLiteral("lineView"));
        lineView->setAttribute(Qt::WA_StyledBackground);
        lineView->setStyleSheet(QStringLiteral("background: rgb(226, 226, 226);"));
    }
}

void EffectParameterCell::switchValueChanged() {
    delegate.switchCellChanged(this, switchControl->isChecked() ? 1 : 0);
}

void EffectParameterCell::directionValueChanged() {
    delegate.directionCellChanged(this, directionSegmentedControl->selectedSegmentIndex());
}

void EffectParameterCell::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && selected)
        selected(this);
}

void EffectParameterCell::resizeEvent(QResizeEvent*) {
    if (lineView) lineView->setGeometry(width() - 1, 8, 1, std::max(0, height() - 16));
}

void EffectParameterCell::sliderViewDidChangeValue(TessaroSliderView* view) {
    delegate.parameterCellChanged(this, int(std::trunc(view->value())));
}

}  // namespace Plendra
