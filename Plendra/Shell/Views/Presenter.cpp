#include "Shell/Views/Presenter.h"

#include "Shell/Views/PopoverWidget.h"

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
    : QObject(window), m_stack(stack), m_window(window) {}

void Presenter::addSegue(const QString& id, Style style, Factory factory) {
    m_segues[id] = {style, std::move(factory)};
}

QWidget* Presenter::perform(const QString& id, QWidget* sender, QPoint anchor) {
    const auto found = m_segues.find(id);
    if (found == m_segues.end() || !found->second.factory) return nullptr;
    QWidget* destination = found->second.factory(sender);
    if (!destination) return nullptr;
    // The destination may be deleted by a hook: the shown one is looked up again.
    QPointer<QWidget> made(destination);
    if (prepare) prepare(id, destination, sender);
    for (const auto& hook : m_prepares)
        if (made) hook(id, destination, sender);
    if (!made) return nullptr;
    switch (found->second.style) {
        case Style::Push:
            m_stack->push(destination);
            break;
        case Style::Popover: {
            // Always a popover, whatever the window's size.
            auto* popover = new PopoverWidget(m_window);
            popover->setContent(destination);
            popover->showAt(sender ? sender->mapToGlobal(anchor) : m_window->mapToGlobal(anchor));
            m_presented.emplace_back(popover);
            for (const auto& hook : m_presentedHooks) hook(id, popover, sender);
            return destination;
        }
        case Style::Modal: {
            destination->setParent(m_window, Qt::Dialog);
            destination->setAttribute(Qt::WA_DeleteOnClose);
            destination->setWindowModality(Qt::WindowModal);
            // A popover under the modal steps aside until the modal has gone: showing a modal
            // shuts the open popup (the scene settings with the triggers added from them),
            // and a popup kept open would take every click meant for the modal.
            // One already shut and not yet deleted stays shut.
            if (QPointer<PopoverWidget> under = qobject_cast<PopoverWidget*>(presented());
                under && under->isVisible()) {
                under->hide();
                // Not while the window itself goes.
                connect(destination, &QObject::destroyed, under,
                        [under, window = QPointer<QWidget>(m_window)] {
                            if (under && window && window->isVisible()) under->show();
                        });
            }
            destination->show();
            m_presented.emplace_back(destination);
            break;
        }
        case Style::Overlay:
            destination->show();
            destination->raise();
            m_presented.emplace_back(destination);
            break;
    }
    return destination;
}

QWidget* Presenter::presented() const {
    for (auto it = m_presented.rbegin(); it != m_presented.rend(); ++it)
        if (*it) return *it;
    return nullptr;
}

bool Presenter::unwind() {
    while (!m_presented.empty() && !m_presented.back()) m_presented.pop_back();
    if (!m_presented.empty()) {
        QPointer<QWidget> top = m_presented.back();
        m_presented.pop_back();
        top->close();
        return true;
    }
    return m_stack->pop();
}

}  // namespace Plendra
