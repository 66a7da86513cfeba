/*
 * Offers two choices in a white popover and turns each click into one outside request plus a shut
 * popover. Deleting calls the delegate first and closes afterwards; the advanced choice closes
 * first and posts its notification afterwards. The delete button's visibility is settled only when
 * the widget is shown, so the presenter can set it after construction.
 */
#include "Controls/Views/MultipleChannelTypePopUpViewController.h"

#include <QVBoxLayout>

#include "Controls/NotificationHelper.h"
#include "Controls/SelectColorDelegate.h"
#include "Controls/Views/TessaroButton.h"
#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/PopoverClose.h"

namespace Plendra {

MultipleChannelTypePopUpViewController::MultipleChannelTypePopUpViewController(
    NotificationHelper& notifications, SelectColorDelegate* delegate, QWidget* parent)
    : QWidget(parent), selectColorDelegate(delegate), m_notifications(notifications) {
    setObjectName(QStringLiteral("MultipleChannelTypePopUpViewController"));
    // The white Window colour set below is painted for a child widget only with this switched on.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    advancedColorButton =
        new QPushButton(QString::fromStdString(localizedText("Advanced Color")), this);
    advancedColorButton->setObjectName(QStringLiteral("advancedColorButton"));
    deleteColorButton = new TessaroButton(this);
    deleteColorButton->setObjectName(QStringLiteral("deleteColorButton"));
    deleteColorButton->setTessaroTitle(QString::fromStdString(localizedText("Delete Color")));
    deleteColorButton->setMinimumHeight(36);
    auto* column = new QVBoxLayout(this);
    column->addWidget(advancedColorButton);
    column->addWidget(deleteColorButton);
    setMinimumWidth(200);
    connect(advancedColorButton, &QPushButton::clicked, this,
            &MultipleChannelTypePopUpViewController::advancedColorSegue);
    connect(deleteColorButton, &QPushButton::clicked, this,
            &MultipleChannelTypePopUpViewController::deleteColorAction);
}

void MultipleChannelTypePopUpViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Read at each show, so a change made while the widget is on screen waits for the next one.
    deleteColorButton->setVisible(!isDeleteButtonHidden);
}

void MultipleChannelTypePopUpViewController::close() { closeEnclosingPopover(this); }

void MultipleChannelTypePopUpViewController::deleteColorAction() {
    if (selectColorDelegate) selectColorDelegate->deleteSelectedColor();
    close();
}

void MultipleChannelTypePopUpViewController::advancedColorSegue() {
    // Held in a local so that the post at the end uses no member, even if shutting the popover
    // destroys this widget.
    NotificationHelper& notifications = m_notifications;
    // Shut as its own choice, not as a click elsewhere: the colour step stays selected for the
    // colour-mixing screen to edit.
    if (PopoverWidget* popover = enclosingPopover(this))
        popover->dismiss();
    else
        QWidget::close();
    notifications.post(advancedColorSegueNotification);
}

}  // namespace Plendra
