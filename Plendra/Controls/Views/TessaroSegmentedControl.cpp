/*
 * Shares its width equally among the titles, paints the selected cell lighter and selects on mouse
 * release. A click that changes the selection emits valueChanged, while setSelectedSegmentIndex()
 * changes it silently.
 */
#include "Controls/Views/TessaroSegmentedControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace Plendra {

TessaroSegmentedControl::TessaroSegmentedControl(const QStringList& items, QWidget* parent)
    : QWidget(parent), m_titles(items) {}

void TessaroSegmentedControl::setCornerRadius(double r) {
    m_cornerRadius = r;
    update();
}

void TessaroSegmentedControl::setBorderColor(const QColor& c) {
    m_borderColor = c;
    update();
}

void TessaroSegmentedControl::setBorderSize(double s) {
    m_borderSize = s;
    update();
}

void TessaroSegmentedControl::setSelectedSegmentIndex(int i) {
    // With three titles, 0 to 2 are kept; anything else becomes -1, which selects nothing.
    m_selected = i >= 0 && i < m_titles.size() ? i : -1;
    update();
}

void TessaroSegmentedControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    // Set before the cells are filled, since they are plain rectangles and would cover the rounded
    // corners.
    p.setClipPath(clip);
    const double w = m_titles.isEmpty() ? width() : double(width()) / m_titles.size();
    for (int i = 0; i < m_titles.size(); ++i) {
        const QRectF cell(i * w, 0, w, height());
        p.fillRect(cell, i == m_selected ? QColor(255, 255, 255) : QColor(228, 228, 228));
        p.setPen(QColor(51, 51, 51));
        p.drawText(cell, Qt::AlignCenter, m_titles[i]);
    }
}

void TessaroSegmentedControl::mouseReleaseEvent(QMouseEvent* e) {
    // Leaving on an empty list also protects the division below.
    if (m_titles.isEmpty() || !rect().contains(e->position().toPoint())) return;
    // At 300 wide with three titles, x 250 gives 2; the minimum caps the index at the last title.
    const int at = std::min(int(e->position().x() / (double(width()) / m_titles.size())),
                            int(m_titles.size()) - 1);
    if (at == m_selected) return;
    m_selected = at;
    update();
    emit valueChanged();
}

}  // namespace Plendra
