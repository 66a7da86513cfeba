#pragma once

#include <QWidget>

#include "Controls/GradientStops.h"

namespace Plendra {

// Paints its colours left to right across its width, one colour as a solid fill.
class TessaroGradientView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
public:
    explicit TessaroGradientView(QWidget* parent = nullptr);
    // Stored, then updateGradientColors.
    void setGradientColors(std::vector<RgbaColor> colors);
    const std::vector<RgbaColor>& gradientColors() const { return m_stops.gradientColors; }
    // One colour doubled into a solid fill, then the components and the even locations remade;
    // redraws.
    void updateGradientColors();
    const GradientStops& stops() const { return m_stops; }
    void setCornerRadius(double r) { m_cornerRadius = r, update(); }

    // Set by key, as the interface files set them.
    double cornerRadius() const { return m_cornerRadius; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    GradientStops m_stops;
    double m_cornerRadius = 10;
};

}  // namespace Plendra
