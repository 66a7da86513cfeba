#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

#include "Ground/RgbaColor.h"

namespace Plendra {

// A horizontal gradient through a layer's colours, first colour at the left.
class SceneGradientView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setGradientColors(const std::vector<RgbaColor>& colours);
    const std::vector<RgbaColor>& gradientColors() const { return m_colours; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<RgbaColor> m_colours;
};

}  // namespace Plendra
