/*
 * Paints a list of colours as a horizontal gradient across the widget's full width; an empty list
 * paints nothing.
 */
#include "Scenes/Views/SceneGradientView.h"

#include <QLinearGradient>
#include <QPainter>

#include "Scenes/Views/SceneViewsStyle.h"

namespace Plendra {

void SceneGradientView::setGradientColors(const std::vector<RgbaColor>& colours) {
    m_colours = colours;
    update();
}

void SceneGradientView::paintEvent(QPaintEvent*) {
    if (m_colours.empty()) return;
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), 0);
    // A single colour is filled plainly, as the stop formula below would divide zero by zero.
    if (m_colours.size() == 1) {
        painter.fillRect(rect(), SceneViews::toQColor(m_colours.front()));
        return;
    }
    // Stops are spread evenly: three colours land at 0, 0.5 and 1.
    for (size_t i = 0; i < m_colours.size(); ++i)
        gradient.setColorAt(double(i) / double(m_colours.size() - 1),
                            SceneViews::toQColor(m_colours[i]));
    painter.fillRect(rect(), gradient);
}

}  // namespace Plendra
