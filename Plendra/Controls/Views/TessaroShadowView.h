#pragma once

#include <QColor>
#include <QWidget>

namespace Plendra {

// A panel over a rounded shadow layer that follows the view's size at every
// layout; the border is applied at the next drawing.
class TessaroShadowView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor shadowLayerFillColor READ shadowLayerFillColor WRITE setShadowLayerFillColor)
    Q_PROPERTY(double shadowRadius MEMBER m_shadowRadius WRITE setShadowRadius)
    Q_PROPERTY(double shadowOpacity MEMBER m_shadowOpacity WRITE setShadowOpacity)
    Q_PROPERTY(double cornerRadius MEMBER m_cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(QColor shadowColor MEMBER m_shadowColor WRITE setShadowColor)
    Q_PROPERTY(double shadowOffsetX MEMBER m_offsetX WRITE setShadowOffsetX)
    Q_PROPERTY(double shadowOffsetY MEMBER m_offsetY WRITE setShadowOffsetY)
    Q_PROPERTY(QColor borderColor MEMBER m_borderColor)
    Q_PROPERTY(double borderWidth MEMBER m_borderWidth)
public:
    explicit TessaroShadowView(QWidget* parent = nullptr);

    QColor shadowLayerFillColor() const { return m_fill; }
    void setShadowLayerFillColor(const QColor& c);
    void setShadowRadius(double v) { m_shadowRadius = v, update(); }
    void setShadowOpacity(double v) { m_shadowOpacity = v; }
    void setCornerRadius(double v) { m_cornerRadius = v, update(); }
    void setShadowColor(const QColor& c) { m_shadowColor = c; }
    void setShadowOffsetX(double v) { m_offsetX = v; }
    void setShadowOffsetY(double v) { m_offsetY = v; }
    void setBorderColor(const QColor& c) { m_borderColor = c; }
    void setBorderWidth(double w) { m_borderWidth = w; }

    // What the last layout and drawing applied.
    QRectF shadowPath() const { return m_shadowPath; }
    double appliedBorderWidth() const { return m_appliedBorder; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    virtual void paintPanel(class QPainter& p);

    QColor m_fill = Qt::lightGray;
    double m_shadowRadius = 60;
    double m_shadowOpacity = 5.0;
    double m_cornerRadius = 10;
    QColor m_shadowColor = Qt::black;
    double m_offsetX = 1;
    double m_offsetY = 4;
    QColor m_borderColor = Qt::transparent;
    double m_borderWidth = 0;
    QRectF m_shadowPath;
    double m_appliedBorder = 0;
};

}  // namespace Plendra
