/*
 * Shows a round plus sign at the end of the colour row. Each resize asks colorDotFrame for a
 * centred square and then shapes the label's border to it.
 */
#include "EffectEditors/Views/AddEffectColorCell.h"

#include <QLabel>

#include "EffectEditors/Views/ColorDotFrame.h"

namespace Plendra {

AddEffectColorCell::AddEffectColorCell(QWidget* parent) : QWidget(parent) {
    setObjectName(QLatin1String(reuseIdentifier));
    auto* sign = new QLabel(QStringLiteral("+"), this);
    sign->setAlignment(Qt::AlignCenter);
    // Clicks pass through the label to the cell, where an event filter can see them.
    sign->setAttribute(Qt::WA_TransparentForMouseEvents);
    addColorRoundView = sign;
    addColorRoundView->setObjectName(QStringLiteral("addColorRoundView"));
}

void AddEffectColorCell::resizeEvent(QResizeEvent*) { layoutSubviews(); }

void AddEffectColorCell::layoutSubviews() {
    addColorRoundView->setGeometry(colorDotFrame(*this));
    // The radius is half the width just set, so the geometry must come first: a 60 by 60 cell
    // gives a dot of 40 and a radius of 20.
    addColorRoundView->setStyleSheet(
        QStringLiteral("border: 2px solid rgb(175, 175, 175); border-radius: %1px; color: "
                       "rgb(175, 175, 175); font-size: 20px;")
            .arg(addColorRoundView->width() / 2));
}

}  // namespace Plendra
