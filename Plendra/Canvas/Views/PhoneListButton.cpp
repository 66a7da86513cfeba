#include "Canvas/Views/PhoneListButton.h"

#include <utility>

#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

PhoneListButton::PhoneListButton(QWidget* list, const QString& name, const QString& text,
                                 Present present, QWidget* parent)
    : QToolButton(parent),
      m_list(list),
      m_home(new QWidget(parent)),
      m_present(std::move(present)) {
    setObjectName(name);
    setText(text);
    // Between openings the list waits in a hidden holder: not hidden itself, it shows with the
    // popover it joins.
    m_home->hide();
    list->setParent(m_home);
    connect(this, &QToolButton::clicked, this, [this] {
        if (!m_present || !m_list || m_list->isVisible()) return;
        m_present(*this, QPoint(width(), height() + 4));
    });
}

QWidget* PhoneListButton::takeList() {
    if (!m_list || m_list->parentWidget() != m_home) return nullptr;
    // A list shut by a second dismissal while it waited here was closed, and so hidden: the
    // popover would open empty.
    m_list->show();
    return m_list;
}

void PhoneListButton::listPresented(PopoverWidget* popover) {
    QPointer<PhoneListButton> self(this);
    connect(popover, &PopoverWidget::dismissed, this, [self] {
        if (self && self->m_list) self->m_list->setParent(self->m_home);
    });
}

}  // namespace Plendra
