/*
 * Lays out a row with a rule's text and a check mark, and turns a left click or a key press into
 * the tapped signal. It does not track whether it is chosen: its owner shows or hides the check
 * mark.
 */
#include "Timeline/Views/SelectionDateHeaderCell.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>

namespace Plendra {

SelectionDateHeaderCell::SelectionDateHeaderCell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SelectionDateHeaderCell"));
    setFixedHeight(kHeight);
    setCursor(Qt::PointingHandCursor);
    // The row is chosen from the keyboard too, as the buttons it stands for were.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    dateTypeLabel = new QLabel(this);
    dateTypeLabel->setObjectName(QStringLiteral("dateTypeLabel"));
    dateTypeLabel->setStyleSheet(QStringLiteral("color: rgb(51, 51, 51)"));
    checkImageView = new QLabel(QStringLiteral("\u2713"), this);
    checkImageView->setObjectName(QStringLiteral("checkImageView"));
    // The stretch gives the text the spare width, which keeps the check mark at the right edge.
    layout->addWidget(dateTypeLabel, 1);
    layout->addWidget(checkImageView);
}

void SelectionDateHeaderCell::mouseReleaseEvent(QMouseEvent* event) {
    // The button must come up inside the row, so dragging off it before letting go cancels the
    // tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
    QWidget::mouseReleaseEvent(event);
}

void SelectionDateHeaderCell::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        emit tapped();
        // A key that chose the row stops here; other keys go on to QWidget's handling.
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace Plendra
