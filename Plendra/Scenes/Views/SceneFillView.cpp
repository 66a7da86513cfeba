/*
 * Keeps one fill colour for a row's panel and repaints when it changes, while a shared helper
 * colours the row's labels to match.
 */
#include "Scenes/Views/SceneFillView.h"

#include <QPainter>

namespace Plendra {

void SceneFillView::setFill(const QColor& colour) {
    m_fill = colour;
    update();
}

void SceneFillView::paintLook(SceneFillView* panel, const QColor& panelColour, const QColor& text,
                              std::initializer_list<QLabel*> labels) {
    panel->setFill(panelColour);
    for (auto* label : labels) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, text);
        label->setPalette(p);
        // Set besides the palette, which an item view may reset.
        label->setStyleSheet(QStringLiteral("color: %1").arg(text.name()));
    }
}

void SceneFillView::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), m_fill); }

}  // namespace Plendra
