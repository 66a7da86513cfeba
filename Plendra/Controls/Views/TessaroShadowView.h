#pragma once

#include <QColor>
#include <QWidget>

namespace Plendra {

// A panel over a rounded shadow layer that follows the view's size at every
// layout; the border is applied at the next drawing.
class TessaroShadowView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor shadowLayerFillColor READ shadowLayerFillColor WRITE setShadowLayerFillColor)
    Q_PROPERTY(double shadowRadius READ shadowRadius WRITE setShadowRadius)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity WRITE setShadowOpacity)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor)
    Q_PROPERTY(double shadowOffsetX READ shadowOffsetX WRITE setShadowOffsetX)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY WRITE setShadowOffsetY)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth)
public:
    explicit TessaroShadowView(QWidget* parent = nullptr);

    QColor shadowLayerFillColor() const { return m_fill; }
    void setShadowLayerFillColor(const QColor& c);
    // The shadow setters reach the cast shadow at once; the layout copies them too.
    void setShadowRadius(double v);
    void setShadowOpacity(double v);
    void setCornerRadius(double v) { m_cornerRadius = v, update(); }
    void setShadowColor(const QColor& c);
    void setShadowOffsetX(double v);
    void setShadowOffsetY(double v);
    void setBorderColor(const QColor& c) { m_borderColor = c; }
    void setBorderWidth(double w) { m_borderWidth = w; }

    // What the last layout and drawing applied.
    QRectF shadowPath() const { return m_shadowPath; }
    double appliedBorderWidth() const { return m_appliedBorder; }

    // Set by key, as the interface files set them.
    double shadowRadius() const { return m_shadowRadius; }
    double shadowOpacity() const { return m_shadowOpacity; }
    double cornerRadius() const { return m_cornerRadius; }
    QColor shadowColor() const { return m_shadowColor; }
    double shadowOffsetX() const { return m_offsetX; }
    double shadowOffsetY() const { return m_offsetY; }
    QColor borderColor() const { return m_borderColor; }
    double borderWidth() const { return m_borderWidth; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    virtual void paintPanel(class QPainter& p);
    // A dot clips its shadow to its bounds: it casts none.
    virtual bool clipsToBounds() const { return false; }
    void castShadow();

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
