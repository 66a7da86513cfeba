#include "Presentation/Views/Presenter.h"

#include "Presentation/Views/AfterWindowChange.h"
#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

void NavigationStack::push(QWidget* screen) {
    addWidget(screen);
    setCurrentWidget(screen);
}

bool NavigationStack::pop() {
    if (count() <= 1) return false;
    QWidget* screen = widget(count() - 1);
    removeWidget(screen);
    screen->deleteLater();
    setCurrentIndex(count() - 1);
    return true;
}

Presenter::Presenter(NavigationStack* stack, QWidget* window)
    : QObject(window), m_stack(stack), m_window(window) {
    // As the popovers and the alerts are placed again.
    new AfterWindowChange(window, this, [this] { refitModals(); });
}

void Presenter::addSegue(const QString& id, Style style, Factory factory) {
    m_segues[id] = {style, std::move(factory)};
}

QWidget* Presenter::perform(const QString& id, QWidget* sender, QPoint anchor,
                            PopoverWidget::Corner corner, std::function<bool()> shouldDismiss) {
    return perform(id, sender, sender ? sender : m_window, anchor, corner,
                   std::move(shouldDismiss));
}

QWidget* Presenter::perform(const QString& id, QWidget* sender, QWidget* anchor,
                            QPoint pointInAnchor, PopoverWidget::Corner corner,
                            std::function<bool()> shouldDismiss) {
    const auto found = m_segues.find(id);
    if (found == m_segues.end() || !found->second.factory) return nullptr;
    QWidget* destination = found->second.factory(sender);
    if (!destination) return nullptr;
    // The destination may be deleted by a hook: the shown one is looked up again.
    QPointer<QWidget> made(destination);
    for (const auto& hook : m_prepares)
        if (made) hook(id, destination, sender);
    if (!made) return nullptr;
    switch (found->second.style) {
        case Style::Push:
            m_stack->push(destination);
            break;
        case Style::Popover: {
            // Always a popover, whatever the window's size.
            auto* popover = new PopoverWidget(
                m_window, askBeforeShutting(id, sender, std::move(shouldDismiss)));
            popover->setContent(destination);
            popover->showAt(anchor ? anchor : m_window, pointInAnchor, corner);
            m_presented.push_back({popover});
            for (const auto& hook : m_presentedHooks) hook(id, popover, sender);
            return destination;
        }
        case Style::Modal: {
            destination->setParent(m_window, Qt::Dialog);
            destination->setAttribute(Qt::WA_DeleteOnClose);
            destination->setWindowModality(Qt::WindowModal);
            // Showing a modal shuts the open popup (the scene settings with the triggers added
            // from them).
            stepAsideFor(destination);
            if (!destination->testAttribute(Qt::WA_Resized)) destination->adjustSize();
            const QSize asked = destination->size();
            fitIntoWindow(destination, asked);
            destination->show();
            m_presented.push_back({destination, asked});
            break;
        }
        case Style::Overlay:
            // Shut, it goes as a modal does: kept hidden over its presenter, each one shown
            // would stay there, still told of the models it shows.
            destination->setAttribute(Qt::WA_DeleteOnClose);
            destination->show();
            destination->raise();
            m_presented.push_back({destination});
            break;
    }
    return destination;
}

void Presenter::stepAsideFor(QWidget* modal) {
    // One already shut and not yet deleted stays shut.
    dropShut();
    if (m_presented.empty()) return;
    if (auto* popover = qobject_cast<PopoverWidget*>(m_presented.back().widget))
        popover->stepAsideFor(modal);
}

std::function<bool()> Presenter::askBeforeShutting(const QString& id, QWidget* sender,
                                                   std::function<bool()> shouldDismiss) {
    return [self = QPointer<Presenter>(this), id, sender = QPointer<QWidget>(sender),
            shouldDismiss = std::move(shouldDismiss)] {
        if (self && sender)
            for (const auto& hook : self->m_shouldDismissHooks)
                if (!hook(id, sender)) return false;
        return !shouldDismiss || shouldDismiss();
    };
}

void Presenter::fitIntoWindow(QWidget* modal, QSize asked) const {
    // A size asked for a larger screen is cut to the window, and the modal centred over it.
    const QSize size = asked.boundedTo(m_window->size());
    const QSize margin = (m_window->size() - size) / 2;
    // The inside of the modal, whatever frame the window system adds around it.
    modal->setGeometry(QRect(m_window->mapToGlobal(QPoint(margin.width(), margin.height())), size));
}

void Presenter::refitModals() {
    if (!m_window || !m_window->isVisible()) return;
    // Back to the size it asked for where the window has grown room for it again.
    for (const Shown& shown : m_presented)
        if (shown.asked.isValid() && shown.widget && shown.widget->isVisible())
            fitIntoWindow(shown.widget, shown.asked);
}

QWidget* Presenter::presented() const {
    for (auto it = m_presented.rbegin(); it != m_presented.rend(); ++it)
        if (it->standing()) return it->widget;
    return nullptr;
}

void Presenter::dropShut() {
    std::erase_if(m_presented, [](const Shown& shown) { return !shown.standing(); });
}

bool Presenter::unwind() {
    dropShut();
    if (!m_presented.empty()) {
        // A popover whose shouldDismiss refuses stays open, and so stays presented.
        if (!m_presented.back().widget->close()) return false;
        m_presented.pop_back();
        return true;
    }
    return m_stack->pop();
}

}  // namespace Plendra
