#pragma once

#include <QColor>
#include <optional>

#include "Controls/Views/TessaroButton.h"

namespace Plendra {

// A button over a rounded shadow panel made at its first layout and kept at
// that first size.
class TessaroShadowButton : public TessaroButton {
    Q_OBJECT
    Q_PROPERTY(QColor shadowLayerFillColor MEMBER m_fill)
    Q_PROPERTY(double shadowRadius MEMBER m_shadowRadius WRITE setShadowRadius)
    Q_PROPERTY(double shadowOpacity MEMBER m_shadowOpacity WRITE setShadowOpacity)
    Q_PROPERTY(QColor shadowColor MEMBER m_shadowColor WRITE setShadowColor)
    Q_PROPERTY(double shadowOffsetX MEMBER m_offsetX WRITE setShadowOffsetX)
    Q_PROPERTY(double shadowOffsetY MEMBER m_offsetY WRITE setShadowOffsetY)
public:
    using TessaroButton::TessaroButton;
    void setShadowRadius(double v) { m_shadowRadius = v, update(); }
    void setShadowOpacity(double v) { m_shadowOpacity = v, update(); }
    void setShadowColor(const QColor& c) { m_shadowColor = c, update(); }
    void setShadowOffsetX(double v) { m_offsetX = v, update(); }
    void setShadowOffsetY(double v) { m_offsetY = v, update(); }

    void layoutSubviews() override;
    // The shadow panel's rectangle, once made.
    std::optional<QRectF> shadowPath() const { return m_shadowPath; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_fill = Qt::lightGray;
    double m_shadowRadius = 60;
    double m_shadowOpacity = 5.0;
    QColor m_shadowColor = Qt::black;
    double m_offsetX = 1;
    double m_offsetY = 4;
    std::optional<QRectF> m_shadowPath;
};

}  // namespace Plendra
