/*
 * Draws a colour step as a round dot whose look comes from one style sheet. The setters and the
 * layout store or place their part and then rebuild that whole sheet.
 */
#include "EffectEditors/Views/EffectColorCell.h"

#include "EffectEditors/Views/ColorDotFrame.h"

namespace Plendra {

EffectColorCell::EffectColorCell(QWidget* parent) : QWidget(parent) {
    setObjectName(QLatin1String(reuseIdentifier));
    circleView = new QWidget(this);
    circleView->setObjectName(QStringLiteral("circleView"));
    // Has the plain child widget draw the background and border of its style sheet.
    circleView->setAttribute(Qt::WA_StyledBackground);
    circleView->setAttribute(Qt::WA_TransparentForMouseEvents);
    restyle();
}

void EffectColorCell::setFill(const QColor& color) {
    m_fill = color;
    restyle();
}

void EffectColorCell::setSelected(bool selected) {
    m_selected = selected;
    restyle();
}

void EffectColorCell::resizeEvent(QResizeEvent*) { layoutSubviews(); }

void EffectColorCell::layoutSubviews() {
    circleView->setGeometry(colorDotFrame(*this));
    restyle();
}

// Reads the fill, the selection and the present width afresh, so the setters may be called in any
// order. The radius needs the geometry set first: a selected dot 40 wide gets a 3 pixel border and
// a radius of 20.
void EffectColorCell::restyle() {
    const QColor border = m_selected ? QColor(Qt::black) : borderGrey();
    circleView->setStyleSheet(QStringLiteral("background: %1; border: %2px solid %3; "
                                             "border-radius: %4px;")
                                  .arg(m_fill.name(QColor::HexRgb))
                                  .arg(m_selected ? 3 : 2)
                                  .arg(border.name(QColor::HexRgb))
                                  .arg(circleView->width() / 2));
}

}  // namespace Plendra
