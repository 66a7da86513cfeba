#include "Canvas/Views/PhoneListButton.h"

#include "Controls/Views/PopoverPresentation.h"
#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

PhoneListButton::PhoneListButton(QWidget* list, const QString& name, const QString& text,
                                 QWidget* parent)
    : QToolButton(parent), m_list(list), m_home(new QWidget(parent)) {
    setObjectName(name);
    setText(text);
    // Between openings the list waits in a hidden holder: not hidden itself, it shows with the
    // popover it joins.
    m_home->hide();
    list->setParent(m_home);
    connect(this, &QToolButton::clicked, this, [this] {
        if (!present || !m_list || m_list->isVisible()) return;
        // The popover's top right under the button's bottom right, its left middle the anchor.
        const QSize size = m_list->sizeHint() + QSize(16, 16);
        present(QPoint(width() - size.width(), height() + 4 + size.height() / 2));
    });
}

std::function<void()> PhoneListButton::dismiss() {
    return [shown = m_list] {
        if (shown) dismissPopover(shown);
    };
}

QWidget* PhoneListButton::takeList() {
    if (!m_list || m_list->parentWidget() != m_home) return nullptr;
    return m_list;
}

void PhoneListButton::listPresented(PopoverWidget* popover) {
    // Sized now: its top right just under the button's bottom right, while it stays inside the
    // window.
    const QPoint under = mapToGlobal(QPoint(width(), height() + 4));
    const QWidget* host = PopoverWidget::appWindowOf(this);
    const QRect area = host ? QRect(host->mapToGlobal(QPoint(0, 0)), host->size()) : QRect();
    const QRect wanted(QPoint(under.x() - popover->width(), under.y()), popover->size());
    if (area.isValid() && area.contains(wanted)) popover->move(wanted.topLeft());
    QPointer<PhoneListButton> self(this);
    connect(popover, &PopoverWidget::dismissed, this, [self] {
        if (self && self->m_list) self->m_list->setParent(self->m_home);
    });
}

}  // namespace Plendra
