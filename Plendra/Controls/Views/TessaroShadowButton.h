#pragma once

#include <QColor>
#include <optional>

#include "Controls/Views/TessaroButton.h"

namespace Plendra {

// A button over a rounded shadow panel made at its first layout and kept at
// that first size.
class TessaroShadowButton : public TessaroButton {
    Q_OBJECT
    Q_PROPERTY(QColor shadowLayerFillColor READ shadowLayerFillColor WRITE setShadowLayerFillColor)
    Q_PROPERTY(double shadowRadius READ shadowRadius WRITE setShadowRadius)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity WRITE setShadowOpacity)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
    Q_PROPERTY(double shadowOffsetX READ shadowOffsetX WRITE setShadowOffsetX)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY WRITE setShadowOffsetY)
public:
    using TessaroButton::TessaroButton;
    // Each reaches the cast shadow at once.
    void setShadowRadius(double v) { m_shadowRadius = v, castShadow(); }
    void setShadowOpacity(double v) { m_shadowOpacity = v, castShadow(); }
    void setShadowColor(const QColor& c) { m_shadowColor = c, castShadow(); }
    void setShadowOffsetX(double v) { m_offsetX = v, castShadow(); }
    void setShadowOffsetY(double v) { m_offsetY = v, castShadow(); }

    void layoutSubviews() override;
    // The shadow panel's rectangle, once made.
    std::optional<QRectF> shadowPath() const { return m_shadowPath; }

    // Set by key, as the interface files set them.
    QColor shadowLayerFillColor() const { return m_fill; }
    void setShadowLayerFillColor(const QColor& v) { m_fill = v; }
    double shadowRadius() const { return m_shadowRadius; }
    double shadowOpacity() const { return m_shadowOpacity; }
    QColor shadowColor() const { return m_shadowColor; }
    double shadowOffsetX() const { return m_offsetX; }
    double shadowOffsetY() const { return m_offsetY; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void castShadow();

    QColor m_fill = Qt::lightGray;
    double m_shadowRadius = 60;
    double m_shadowOpacity = 5.0;
    QColor m_shadowColor = Qt::black;
    double m_offsetX = 1;
    double m_offsetY = 4;
    std::optional<QRectF> m_shadowPath;
};

}  // namespace Plendra
