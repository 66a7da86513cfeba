#include "Presentation/Views/CentredDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <algorithm>

#include "Presentation/Views/AfterWindowChange.h"
#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

CentredDialogs::CentredDialogs(QWidget* window) : QObject(window), m_window(window) {
    new AfterWindowChange(window, this, [this] { placeAll(); });
}

void CentredDialogs::placeAll() const {
    if (!m_window || !m_window->isVisible()) return;
    const QRect area(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (!dialog || !dialog->isVisible() || dialog == m_window ||
            PopoverWidget::appWindowOf(dialog->parentWidget()) != m_window)
            continue;
        // The frame the window system adds goes with it. One wider or taller than the window
        // stands out of it evenly, yet not off the screen where the screen holds it.
        const QSize frame = dialog->frameGeometry().size();
        const QSize margin = (area.size() - frame) / 2;
        QPoint topLeft = area.topLeft() + QPoint(margin.width(), margin.height());
        if (const QScreen* screen = m_window->screen()) {
            const QRect room = screen->availableGeometry();
            if (margin.width() < 0 && frame.width() <= room.width())
                topLeft.setX(
                    std::clamp(topLeft.x(), room.left(), room.right() + 1 - frame.width()));
            if (margin.height() < 0 && frame.height() <= room.height())
                topLeft.setY(
                    std::clamp(topLeft.y(), room.top(), room.bottom() + 1 - frame.height()));
        }
        dialog->move(topLeft);
    }
}

}  // namespace Plendra
