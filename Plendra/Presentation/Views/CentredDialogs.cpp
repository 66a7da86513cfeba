#include "Presentation/Views/CentredDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <algorithm>

#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

CentredDialogs::CentredDialogs(QWidget* window) : QObject(window), m_window(window) {
    if (window) window->installEventFilter(this);
}

void CentredDialogs::placeAll() const {
    if (!m_window || !m_window->isVisible()) return;
    const QRect area(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (!dialog || !dialog->isVisible() || dialog == m_window ||
            PopoverWidget::appWindowOf(dialog->parentWidget()) != m_window)
            continue;
        // The frame the window system adds goes with it; one larger than the window keeps its
        // top left inside it.
        const QSize margin = (area.size() - dialog->frameGeometry().size()) / 2;
        dialog->move(area.topLeft() +
                     QPoint(std::max(0, margin.width()), std::max(0, margin.height())));
    }
}

bool CentredDialogs::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == m_window && (type == QEvent::Resize || type == QEvent::Move) && !m_placeAsked) {
        // Once the resize has been laid out, as the popovers are placed.
        m_placeAsked = true;
        QTimer::singleShot(0, this, [this] {
            m_placeAsked = false;
            placeAll();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace Plendra
