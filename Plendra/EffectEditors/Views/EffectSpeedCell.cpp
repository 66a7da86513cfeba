/*
 * Holds one horizontal slider and places it by hand at each resize; the tablet form adds a line at
 * the right edge, while the phone form leaves divider null.
 */
#include "EffectEditors/Views/EffectSpeedCell.h"

#include <algorithm>

#include "Controls/Views/TessaroSliderView.h"

namespace Plendra {

EffectSpeedCell::EffectSpeedCell(bool phone, QWidget* parent) : QWidget(parent) {
    setObjectName(QLatin1String(phone ? phoneReuseIdentifier : reuseIdentifier));
    speedSlider = new TessaroSliderView(this);
    speedSlider->setObjectName(QStringLiteral("speedSlider"));
    speedSlider->setIsVertical(false);
    if (phone) return;
    divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("divider"));
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background: rgb(226, 226, 226);"));
}

void EffectSpeedCell::resizeEvent(QResizeEvent*) {
    // Centres the 44-high slider: a cell 60 high puts it at y 8, a cell under 44 at y 0.
    speedSlider->setGeometry(10, std::max(0, (height() - 44) / 2), std::max(0, width() - 20), 44);
    if (divider) divider->setGeometry(width() - 1, 8, 1, std::max(0, height() - 16));
}

}  // namespace Plendra
