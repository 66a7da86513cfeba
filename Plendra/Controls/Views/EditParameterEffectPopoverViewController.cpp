/*
 * Runs a slider popover that edits one whole number. The owner sets the fields and then calls
 * load, which copies them into the slider and the buttons. From then on slider changes come back
 * through the slider delegate, are cut to whole numbers, stored and passed to the value delegate.
 * The two buttons act and dismiss the popover, in an order that differs between them.
 */
#include "Controls/Views/EditParameterEffectPopoverViewController.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "Controls/NotificationHelper.h"
#include "Controls/SelectColorDelegate.h"
#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/TessaroSliderView.h"

namespace Plendra {

EditParameterEffectPopoverViewController::EditParameterEffectPopoverViewController(
    NotificationHelper* notifications, SelectColorDelegate* delegate,
    EditParameterEffectPopoverDelegate* valueDelegate, QWidget* parent)
    : QWidget(parent),
      selectColorDelegate(delegate),
      m_notifications(notifications),
      m_delegate(valueDelegate) {
    setObjectName(QStringLiteral("EditParameterEffectPopover"));
    // The name selector keeps the background off the slider and buttons, which would otherwise
    // inherit the rule; a plain widget paints it only with the styled background attribute.
    setStyleSheet(QStringLiteral("#EditParameterEffectPopover { background: rgb(51, 51, 51); }"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    sliderView = new TessaroSliderView(this);
    sliderView->setIsVertical(false);
    // The slider has no size of its own to offer: without one the popover shrinks to nothing.
    sliderView->setMinimumSize(260, 44);
    deleteColorButton = new QPushButton(QStringLiteral("Delete"), this);
    advancedColorButton = new QPushButton(QStringLiteral("Advanced"), this);
    layout->addWidget(sliderView);
    layout->addWidget(advancedColorButton);
    layout->addWidget(deleteColorButton);
    // Hidden explicitly, so showing the popover does not bring the buttons up before load decides
    // on them.
    deleteColorButton->hide();
    advancedColorButton->hide();
    connect(deleteColorButton, &QPushButton::clicked, this,
            &EditParameterEffectPopoverViewController::deleteColorAction);
    connect(advancedColorButton, &QPushButton::clicked, this,
            &EditParameterEffectPopoverViewController::advancedColorSegue);
    sliderView->delegate = this;
}

void EditParameterEffectPopoverViewController::sliderViewDidChangeValue(TessaroSliderView* view) {
    // Cut toward zero, so 7.9 gives 7. There is no comparison with the previous number: changes to
    // 7.2 and then 7.6 report 7 twice.
    value = int(std::trunc(view->value()));
    if (auto* d = delegate()) d->popoverValueChanged(value);
}

EditParameterEffectPopoverDelegate* EditParameterEffectPopoverViewController::delegate() const {
    return m_delegate.get();
}

void EditParameterEffectPopoverViewController::load() {
    if (!hideButtons) {
        advancedColorButton->show();
        deleteColorButton->show();
    }
    // Runs after the block above and has the last word on the delete button, whatever hideButtons
    // says.
    deleteColorButton->setVisible(!isDeleteButtonHidden);
    // Set even when absent, so the inner slider takes the view's own maximum too.
    sliderView->setMaxValue(maxValue ? double(*maxValue) : sliderView->maxValue());
    // Set after the maximum, so the value meets the new range and not the previous one.
    sliderView->setValue(double(value));
}

void EditParameterEffectPopoverViewController::deleteColorAction() {
    if (selectColorDelegate) selectColorDelegate->deleteSelectedColor();
    dismissPopover(this);
}

void EditParameterEffectPopoverViewController::advancedColorSegue() {
    // Copied first so that the post needs nothing from this object once it has been dismissed.
    NotificationHelper* const notifications = m_notifications;
    dismissPopover(this);
    if (notifications) notifications->post(advancedColorSegueNotification);
}

}  // namespace Plendra
