/*
 * Paints the whole button itself: a rounded clip, a background, then the icon and title through
 * drawContent. Setters store the wanted colours, layoutSubviews copies them to the applied ones on
 * resize and show, and painting reads the applied ones. Subclasses can change the places or the
 * content through the virtual methods.
 */
#include "Controls/Views/TessaroTintButton.h"

#include <QPainter>
#include <QPainterPath>

namespace Plendra {

TessaroTintButton::TessaroTintButton(QWidget* parent) : QPushButton(parent) {}

void TessaroTintButton::setChangedTintColor(const QColor& c) {
    m_tint = c;
    update();
}

void TessaroTintButton::setButtonTextColor(const QColor& c) {
    m_textColor = c;
    update();
}

void TessaroTintButton::setCornerRadius(double r) {
    m_cornerRadius = r;
    m_appliedRadius = r;
    update();
}

void TessaroTintButton::setSelectedLook() {
    m_background = QColor(51, 51, 51);
    // Recorded only if an icon is set by now; from then on this tint wins over the one from
    // layout.
    if (!icon().isNull()) m_imageViewTint = Qt::white;
    update();
}

void TessaroTintButton::setNormalLook() {
    m_background = Qt::white;
    if (!icon().isNull()) m_imageViewTint = QColor(87, 87, 87);
    update();
}

void TessaroTintButton::layoutSubviews() {
    // With no icon or with tinting off, the last applied tint stays as it was.
    if (!icon().isNull() && m_usesTint) m_appliedTint = m_tint;
    m_appliedText = m_textColor;
}

void TessaroTintButton::resizeEvent(QResizeEvent* e) {
    QPushButton::resizeEvent(e);
    layoutSubviews();
}

void TessaroTintButton::showEvent(QShowEvent* e) {
    QPushButton::showEvent(e);
    layoutSubviews();
}

QPixmap TessaroTintButton::shownImage() const {
    const QSize size = imageRect().size().toSize();
    // An overridden imageRect may be empty; the plain icon size is used then.
    QPixmap image = icon().pixmap(size.isEmpty() ? iconSize() : size);
    const QColor tint = m_imageViewTint.isValid() ? m_imageViewTint : m_appliedTint;
    if (image.isNull() || !m_usesTint || !tint.isValid()) return image;
    QPainter p(&image);
    // SourceIn keeps the icon's alpha and replaces its colours, so only its shape survives the
    // tint.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), tint);
    return image;
}

QRectF TessaroTintButton::imageRect() const {
    // A 20 by 20 icon in a button 100 by 40 lands at (40, 10).
    const QSizeF s = iconSize();
    return {(width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height()};
}

QRectF TessaroTintButton::titleRect() const { return rect(); }

void TessaroTintButton::paintEvent(QPaintEvent*) {
    m_appliedRadius = m_cornerRadius;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    // The clip rounds the content as well as the background. QPushButton's own painting is not
    // called, so no style frame appears.
    p.setClipPath(shape);
    if (m_background.isValid()) p.fillRect(rect(), m_background);
    drawContent(p);
}

void TessaroTintButton::drawContent(QPainter& p) {
    if (!icon().isNull()) p.drawPixmap(imageRect().toRect(), shownImage());
    if (showsTitle() && !text().isEmpty()) {
        // Before the first layout no title colour has been applied, so the wanted one stands in.
        p.setPen(m_appliedText.isValid() ? m_appliedText : m_textColor);
        p.drawText(titleRect(), Qt::AlignCenter, text());
    }
}

}  // namespace Plendra
