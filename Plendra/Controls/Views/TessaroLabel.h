#pragma once

#include <QColor>
#include <QLabel>

namespace Plendra {

// A label with a dark and a light text colour, chosen at layout, and chosen
// rounded corners (6 × 6) masked at drawing; with no corner chosen the mask is
// the plain bounds and the rounding comes from the corner radius alone.
class TessaroLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor labelTextColor READ labelTextColor WRITE setLabelTextColor)
    Q_PROPERTY(QColor labelLightTextColor READ labelLightTextColor WRITE setLabelLightTextColor)
    Q_PROPERTY(bool useLightTextColor READ useLightTextColor WRITE setUseLightTextColor)
    Q_PROPERTY(bool roundTopLeft READ roundTopLeft WRITE setRoundTopLeft)
    Q_PROPERTY(bool roundTopRight READ roundTopRight WRITE setRoundTopRight)
    Q_PROPERTY(bool roundBottomLeft READ roundBottomLeft WRITE setRoundBottomLeft)
    Q_PROPERTY(bool roundBottomRight READ roundBottomRight WRITE setRoundBottomRight)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
public:
    explicit TessaroLabel(QWidget* parent = nullptr);

    void setLabelTextColor(const QColor& c) { m_textColor = c, update(); }
    void setLabelLightTextColor(const QColor& c) { m_lightColor = c, update(); }
    void setUseLightTextColor(bool on) { m_useLight = on, update(); }
    void setRoundTopLeft(bool on) { m_topLeft = on, update(); }
    void setRoundTopRight(bool on) { m_topRight = on, update(); }
    void setRoundBottomLeft(bool on) { m_bottomLeft = on, update(); }
    void setRoundBottomRight(bool on) { m_bottomRight = on, update(); }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double r);

    // The text colour the last layout chose.
    QColor shownTextColor() const;
    // The corners of the last drawing's mask (1, 2, 4, 8); -1 before any drawing.
    int maskedCorners() const { return m_maskedCorners; }
    void applyRoundedCorners(int corners);
    virtual void layoutSubviews();

    // Set by key, as the interface files set them.
    QColor labelTextColor() const { return m_textColor; }
    QColor labelLightTextColor() const { return m_lightColor; }
    bool useLightTextColor() const { return m_useLight; }
    bool roundTopLeft() const { return m_topLeft; }
    bool roundTopRight() const { return m_topRight; }
    bool roundBottomLeft() const { return m_bottomLeft; }
    bool roundBottomRight() const { return m_bottomRight; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_textColor = QColor(51, 51, 51);
    QColor m_lightColor = QColor(87, 87, 87);
    bool m_useLight = false;
    bool m_topLeft = false;
    bool m_topRight = false;
    bool m_bottomLeft = false;
    bool m_bottomRight = false;
    double m_cornerRadius = 10;
    int m_maskedCorners = -1;
};

}  // namespace Plendra
