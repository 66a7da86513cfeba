#include "Controls/Views/ORBSegmentedControl.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>

#include "Controls/SegmentGeometry.h"

namespace Plendra {

ORBSegmentedControl::ORBSegmentedControl(const QStringList& items, QWidget* parent)
    : QWidget(parent), m_titles(items) {
    resize(std::max(60, 60 * int(items.size())), 29);
}

void ORBSegmentedControl::setSelectedSegmentIndex(int index) {
    m_selected = index >= 0 && index < count() ? index : -1;
    updateGlow();
    update();
}

void ORBSegmentedControl::setHeight(double h) {
    double side = m_screenLongSide;
    if (side <= 0)
        if (const QScreen* s = QGuiApplication::primaryScreen())
            side = std::max(s->geometry().width(), s->geometry().height());
    const QPointF centre = QRectF(geometry()).center();
    m_height = SegmentGeometry::heightForScreen(h, side);
    QRectF frame(x(), y(), width(), m_height);
    frame.moveCenter(centre);
    setGeometry(frame.toRect());
}

#define ORB_SETTER(name, member, type, then) \
    void ORBSegmentedControl::name(type v) { \
        member = v;                          \
        then();                              \
    }
ORB_SETTER(setOnTopGradientColor, m_onTop, const QColor&, applySegmentImages)
ORB_SETTER(setOnBotGradientColor, m_onBot, const QColor&, applySegmentImages)
ORB_SETTER(setOffTopGradientColor, m_offTop, const QColor&, applySegmentImages)
ORB_SETTER(setOffBotGradientColor, m_offBot, const QColor&, applySegmentImages)
ORB_SETTER(setBorderColor, m_borderColor, const QColor&, applySegmentImages)
ORB_SETTER(setBorderSize, m_borderSize, double, applySegmentImages)
ORB_SETTER(setBorderSizeInternal, m_borderInternal, double, applySegmentImages)
ORB_SETTER(setOffFontFamily, m_offFamily, const QString&, update)
ORB_SETTER(setOffFontSize, m_offSize, double, update)
ORB_SETTER(setOffFontColor, m_offColor, const QColor&, update)
ORB_SETTER(setOnFontFamily, m_onFamily, const QString&, update)
ORB_SETTER(setOnFontSize, m_onSize, double, update)
ORB_SETTER(setOnFontColor, m_onColor, const QColor&, update)
ORB_SETTER(setGlowColor, m_glowColor, const QColor&, updateGlow)
ORB_SETTER(setGlowSize, m_glowSize, double, updateGlow)
ORB_SETTER(setGlowOpacity, m_glowOpacity, double, updateGlow)
#undef ORB_SETTER

void ORBSegmentedControl::applySegmentImages() {
    m_imagesMade = true;
    update();
}

void ORBSegmentedControl::updateGlow() {
    m_glowMade = true;
    if (parentWidget()) parentWidget()->update();
    update();
}

QFont ORBSegmentedControl::titleFont(bool selected) const {
    const QString& family = selected ? m_onFamily : m_offFamily;
    const double size = selected ? m_onSize : m_offSize;
    QFont font = QFontDatabase::hasFamily(family) ? QFont(family) : QFont();
    font.setPixelSize(std::max(1, int(size)));
    return font;
}

CanvasRect ORBSegmentedControl::glowRect() const {
    return SegmentGeometry::glowRect({double(x()), double(y()), double(width()), double(height())},
                                     count(), m_selected);
}

CanvasRect ORBSegmentedControl::titleRect(int segment) const {
    const double w = count() > 0 ? double(width()) / count() : 0;
    const CanvasRect cell{segment * w, 0, w, double(height())};
    if (!m_multilines) return cell;
    return SegmentGeometry::centredIn(cell, 0.9, 0.9, m_height);
}

int ORBSegmentedControl::segmentAt(QPointF p) const {
    if (count() == 0 || !rect().contains(p.toPoint())) return -1;
    return std::clamp(int(p.x() / (double(width()) / count())), 0, count() - 1);
}

void ORBSegmentedControl::resizeEvent(QResizeEvent*) { updateGlow(); }

void ORBSegmentedControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    if (m_cornerRadius != 0) p.setClipPath(clip);
    const double w = count() > 0 ? double(width()) / count() : width();
    for (int i = 0; i < count(); ++i) {
        const QRectF cell(i * w, 0, w, height());
        const bool on = i == m_selected;
        if (m_imagesMade) {
            QLinearGradient g(0, 0, 0, height());
            g.setColorAt(0, on ? m_onTop : m_offTop);
            g.setColorAt(1, on ? m_onBot : m_offBot);
            p.fillRect(cell, g);
            if (i > 0)
                p.fillRect(QRectF(i * w - m_borderInternal / 2, 0, m_borderInternal, height()),
                           m_borderColor);
        } else {
            p.fillRect(cell, on ? QColor(255, 255, 255) : QColor(238, 238, 238));
        }
        p.setFont(titleFont(on));
        p.setPen(on ? m_onColor : m_offColor);
        const CanvasRect t = titleRect(i);
        p.drawText(QRectF(t.x, t.y, t.width, t.height),
                   Qt::AlignCenter | (m_multilines ? Qt::TextWordWrap : Qt::TextSingleLine),
                   m_titles[i]);
    }
    if (glowVisible()) {
        const CanvasRect g = glowRect();
        QColor glow = m_glowColor;
        glow.setAlphaF(float(std::clamp(m_glowOpacity, 0.0, 1.0)));
        p.setPen(QPen(glow,
                      SegmentGeometry::glowRingWidth({0, 0, double(width()), double(height())}),
                      Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(g.x - x(), g.y - y(), g.width, g.height));
    }
    p.setClipping(false);
    p.setPen(QPen(m_borderColor, m_borderMask ? 2 * m_borderSize : m_borderSize));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
}

void ORBSegmentedControl::mousePressEvent(QMouseEvent* e) { m_pressed = segmentAt(e->position()); }

void ORBSegmentedControl::mouseReleaseEvent(QMouseEvent* e) {
    const int before = m_selected;
    const int at = segmentAt(e->position());
    if (at >= 0 && at == m_pressed && at != m_selected) {
        m_selected = at;
        emit valueChanged();
    } else if (m_reselectable && before == m_selected && at >= 0) {
        emit valueChanged();
    }
    m_pressed = -1;
    updateGlow();
    update();
}

}  // namespace Plendra
