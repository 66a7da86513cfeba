/*
 * Stacks two fixed-height buttons without gaps and derives the popover's size from whether the
 * delete button is hidden.
 */
#include "Scenes/Views/RowEditPopover.h"

#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"

namespace Plendra {

RowEditPopover::RowEditPopover(const char* deleteTitle, bool withDelete, const QColor& background,
                               QWidget* parent)
    : QWidget(parent),
      m_name(new QPushButton(QString::fromStdString(localizedText("Edit Name")), this)),
      m_delete(new QPushButton(QString::fromStdString(localizedText(deleteTitle)), this)) {
    setObjectName("RowEditPopover");
    setAutoFillBackground(true);
    // The id selector keeps the background off the buttons.
    setStyleSheet(QStringLiteral("#RowEditPopover { background: %1; }").arg(background.name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (auto* b : {m_name, m_delete}) {
        b->setFixedHeight(50);
        layout->addWidget(b);
    }
    m_delete->setVisible(withDelete);
    // This follows setVisible because sizeHint() reads the hidden flag. That flag is set
    // explicitly, whereas isVisible() would be false for both buttons until the popover is on
    // screen.
    resize(sizeHint());
}

QSize RowEditPopover::sizeHint() const {
    return m_delete->isHidden() ? QSize(160, 50) : QSize(160, 100);
}

void RowEditPopover::dismiss() { window()->close(); }

}  // namespace Plendra
