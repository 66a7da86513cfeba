/*
 * Paints the button by hand from rectangles worked out beforehand. layoutSubviews turns the
 * placement values into m_titleRect and m_imageRect, and drawContent reads them through titleRect
 * and imageRect, which fall back until a layout has run. The placement setters only store and
 * repaint, so a new value moves nothing until the next layoutSubviews. paintEvent clips to the
 * outline first, then draws background, content and border in that order.
 */
#include "Controls/Views/TessaroButton.h"

#include <QPainter>
#include <QPainterPath>

namespace Plendra {

TessaroButton::TessaroButton(QWidget* parent) : TessaroTintButton(parent) {}

void TessaroButton::setBorderColor(const QColor& c) {
    m_borderColor = c;
    // Setting a colour is enough to switch the layer border on, at the default width of 2 if no
    // size was set.
    m_layerBorder = m_borderSize;
    update();
}

void TessaroButton::setBorderSize(double s) {
    m_borderSize = s;
    m_layerBorder = s;
    update();
}

void TessaroButton::setCenterImage(bool on) {
    m_centerImage = on;
    update();
}

void TessaroButton::setTessaroTitle(const QString& title) {
    m_title = title;
    setText(title);
}

void TessaroButton::setImageWidthPoints(double v) {
    m_imageWidth = v;
    update();
}

void TessaroButton::setImageXPoint(double v) {
    m_imageX = v;
    update();
}

void TessaroButton::setImageHeightPoints(double v) {
    m_imageHeight = v;
    update();
}

void TessaroButton::setGapBetweenLabelAndImage(double v) {
    m_gap = v;
    update();
}

QRectF TessaroButton::sideImageRect() const {
    return {m_imageX, height() * 0.5 - m_imageHeight / 2, m_imageWidth, m_imageHeight};
}

void TessaroButton::layoutSubviews() {
    TessaroTintButton::layoutSubviews();
    m_titleRect = rect();
    if (m_useCustomLabel) {
        const double x = m_imageX + m_imageWidth + m_gap;
        // With the defaults x is 10 + 20 + 5 = 35, and m_imageX is kept free on the right too: a
        // button 100 wide leaves 55 for the title.
        m_titleRect = QRectF(x, 0, width() - x - m_imageX, height());
    }
    m_imageRect = TessaroTintButton::imageRect();
    if (m_useImage) {
        m_imageRect = sideImageRect();
        // Centring drops m_imageX for the image only; a custom label's place above still starts
        // from it.
        if (m_centerImage) m_imageRect.moveCenter(QPointF(width() * 0.5, height() * 0.5));
    }
}

QRectF TessaroButton::imageRect() const {
    return m_imageRect.isNull() ? TessaroTintButton::imageRect() : m_imageRect;
}

QRectF TessaroButton::titleRect() const {
    return m_titleRect.isNull() ? QRectF(rect()) : m_titleRect;
}

void TessaroButton::applyRoundedCorners(int corners) {
    m_cornerMask = corners;
    update();
}

void TessaroButton::paintEvent(QPaintEvent*) {
    m_appliedRadius = m_cornerRadius;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    if (m_cornerMask >= 0) {
        // Square corners except the chosen ones, rounded 6 × 6.
        const QRectF r(rect());
        shape.addRoundedRect(r, 6, 6);
        const QSizeF corner(6, 6);
        if (!(m_cornerMask & 1)) shape.addRect(QRectF(r.topLeft(), corner));
        if (!(m_cornerMask & 2)) shape.addRect(QRectF(QPointF(r.right() - 6, r.top()), corner));
        if (!(m_cornerMask & 4)) shape.addRect(QRectF(QPointF(r.left(), r.bottom() - 6), corner));
        if (!(m_cornerMask & 8))
            shape.addRect(QRectF(QPointF(r.right() - 6, r.bottom() - 6), corner));
        // The squares overlap the rounded shape. The winding rule joins them, where the default
        // odd-even rule would leave holes in the corners.
        shape.setFillRule(Qt::WindingFill);
    } else {
        shape.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    }
    p.setClipPath(shape);
    if (m_background.isValid()) p.fillRect(rect(), m_background);
    drawContent(p);
    if (m_usesBorder) {
        // A stroke twice the size over the bounds: its inner half shows.
        p.setPen(QPen(m_borderColor, 2 * m_borderSize));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()));
    } else if (m_layerBorder > 0) {
        // Moved in by half the stroke, so that its full width lies inside the bounds.
        p.setPen(QPen(m_borderColor, m_layerBorder));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(m_layerBorder / 2, m_layerBorder / 2,
                                                  -m_layerBorder / 2, -m_layerBorder / 2),
                          m_cornerRadius, m_cornerRadius);
    }
}

void TessaroButton::drawContent(QPainter& p) {
    if (!icon().isNull()) p.drawPixmap(imageRect().toRect(), shownImage());
    if (showsTitle() && !text().isEmpty()) {
        p.setPen(m_textColor);
        p.drawText(titleRect(),
                   (m_useCustomLabel ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter,
                   text());
    }
}

}  // namespace Plendra
