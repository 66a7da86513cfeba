/*
 * Builds the picker's box and carries colours both ways: slider changes go out to
 * selectColorDelegate, and a colour saved in the model comes back through updateSliderColor. The
 * widget has two modes, told apart by inPopover(). As a cover it takes the anchor's size and
 * places the box itself; in a popover it shrinks to the grey panel and leaves the placing to the
 * popover. The constructor only builds, so the presenter sets the public fields first and then
 * calls viewDidLoad, which applies them.
 */
#include "Controls/Views/SelectColorViewController.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>

#include "Controls/ColorSelectionPlacement.h"
#include "Controls/NotificationHelper.h"
#include "Controls/SelectColorDelegate.h"
#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/TessaroButton.h"
#include "Controls/Views/TessaroCrossColorSlider.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Store/ColorMixingViewModel.h"

namespace Plendra {

// Members are made in the order the header declares them, so each parent exists before its child.
// The model link comes last, because an update from the model needs m_slider.
SelectColorViewController::SelectColorViewController(QWidget* anchorView, QPointF sourcePoint,
                                                     ColorMixingViewModel& model,
                                                     NotificationHelper& notifications,
                                                     SelectColorDelegate* delegate)
    : QWidget(anchorView),
      selectColorDelegate(delegate),
      m_model(model),
      m_notifications(notifications),
      m_anchor(anchorView),
      m_source(sourcePoint),
      m_box(new QWidget(this)),
      m_grey(new QWidget(m_box)),
      m_arrow(new QWidget(m_box)),
      m_slider(new TessaroCrossColorSlider(m_model, m_grey)),
      m_delete(new TessaroButton(m_grey)),
      m_mix(new TessaroButton(m_grey)),
      m_modelLink(model.attach(static_cast<ColorMixingViewModel::SliderColor&>(*this))) {
    if (anchorView) {
        setGeometry(anchorView->rect());
        anchorView->installEventFilter(this);
    }
    // The height is the grey panel's 236 plus the arrow's 14. The arrow's 65 + 20 / 2 puts its tip
    // at 75, the middle of the box.
    m_box->resize(150, 250);
    m_grey->setGeometry(0, 0, 150, 236);
    m_grey->setAttribute(Qt::WA_StyledBackground);
    m_grey->setStyleSheet(QStringLiteral("background: rgb(87, 87, 87); border-radius: 5px;"));
    m_slider->setGeometry(10, 10, 130, 170);
    m_slider->setTrackWidth(10);
    m_slider->setThumbSize(24);
    m_delete->setGeometry(10, 192, 60, 34);
    m_delete->setTessaroTitle(QStringLiteral("Delete"));
    m_mix->setGeometry(80, 192, 60, 34);
    m_mix->setTessaroTitle(QStringLiteral("Mix"));
    for (auto* b : {m_delete, m_mix}) b->setBackgroundRole(QPalette::Base);
    m_arrow->setGeometry(65, 236, 20, 14);
    m_arrow->setAttribute(Qt::WA_StyledBackground);
    m_arrow->setStyleSheet(QStringLiteral("background: rgb(87, 87, 87);"));
    QPainterPath triangle;
    triangle.moveTo(0, 0);
    triangle.lineTo(20, 0);
    triangle.lineTo(10, 14);
    triangle.closeSubpath();
    m_arrow->setMask(QRegion(triangle.toFillPolygon().toPolygon()));
    connect(m_delete, &QPushButton::clicked, this, &SelectColorViewController::deleteColorAction);
    connect(m_mix, &QPushButton::clicked, this, &SelectColorViewController::advancedColorSegue);
    m_slider->delegate = this;
}

void SelectColorViewController::crossColorSliderDidChange(const ColorMix& mix) {
    if (selectColorDelegate) selectColorDelegate->selectedColorChanged(mix);
}

ColorMix SelectColorViewController::initialColorMix() {
    ColorMix mix;
    mix.red = 255;
    mix.dimmer = 255;
    return mix;
}

void SelectColorViewController::updateSliderColor() {
    m_slider->setColorMix(m_model.currentColorMix);
}

void SelectColorViewController::viewDidLoad() {
    m_slider->setColorMix(colorMix);
    m_delete->setVisible(!isDeleteButtonHidden);
    m_mix->setVisible(!isColorMixButtonHidden);
    // The popover test is needed here as well: a call after becomePopoverContent would otherwise
    // show the arrow it hid.
    m_arrow->setVisible(!isArrowHidden && !inPopover());
    placeBox();
}

void SelectColorViewController::placeBox() {
    // The shell's popover places itself.
    if (inPopover()) return;
    ColorSelectionPlacement::Input in;
    in.viewWidth = width();
    in.viewHeight = height();
    in.anchorWidth = m_anchor ? m_anchor->width() : width();
    in.anchorHeight = m_anchor ? m_anchor->height() : height();
    in.sourcePoint = {m_source.x(), m_source.y()};
    in.boxWidth = m_box->width();
    in.boxHeight = m_box->height();
    in.greyHeight = m_grey->height();
    const CanvasPoint c = ColorSelectionPlacement::boxCentre(in);
    // boxCentre gives a centre and move wants the top left corner: a centre of (200, 300) puts the
    // 150 × 250 box at (125, 175).
    m_box->move(int(c.x - m_box->width() / 2.0), int(c.y - m_box->height() / 2.0));
}

bool SelectColorViewController::eventFilter(QObject* watched, QEvent* event) {
    // A window resized or turned resizes the presenter: the cover goes on covering it, and
    // the box stays inside it.
    if (watched == m_anchor && event->type() == QEvent::Resize && !inPopover()) {
        // The resize event arrives with the anchor's new size already set, so rect() is current.
        setGeometry(m_anchor->rect());
        placeBox();
    }
    return QWidget::eventFilter(watched, event);
}

bool SelectColorViewController::inPopover() const { return popoverOf(this) != nullptr; }

bool SelectColorViewController::event(QEvent* e) {
    // Qt sends ParentChange once the new parent is in place, so the popover can already be found.
    if (e->type() == QEvent::ParentChange && inPopover()) becomePopoverContent();
    return QWidget::event(e);
}

// Can run again on a later change of parent; the unique connection keeps one popover from telling
// the delegate twice.
void SelectColorViewController::becomePopoverContent() {
    // The box alone, without the clear cover and the triangle.
    m_box->move(0, 0);
    m_arrow->hide();
    setFixedSize(m_grey->size());
    // Told when the popover shuts on a click elsewhere, not when the picker shuts it.
    connect(popoverOf(this), &PopoverWidget::dismissAgreed, this,
            &SelectColorViewController::popoverDismissAgreed, Qt::UniqueConnection);
}

// Only passes the news on: the popover is already closing, so it is not dismissed from here.
void SelectColorViewController::popoverDismissAgreed() {
    if (selectColorDelegate) selectColorDelegate->colorSelectionClosed();
}

void SelectColorViewController::deleteColorAction() {
    if (selectColorDelegate) selectColorDelegate->deleteSelectedColor();
    dismissPopover(this);
}

void SelectColorViewController::advancedColorSegue() {
    dismissPopover(this);
    emit advancedColorSegueNotification();
    m_notifications.post(NotificationHelper::advancedColorSegueNotification);
}

void SelectColorViewController::mousePressEvent(QMouseEvent* e) {
    // A press that the box or the grey panel ignores travels up to this widget, and without this
    // test it would close the picker. The whole 150 × 250 box counts, the strips beside the arrow
    // included.
    if (childAt(e->position().toPoint())) return;
    closeSelection();
}

void SelectColorViewController::closeSelection() {
    if (selectColorDelegate) selectColorDelegate->colorSelectionClosed();
    dismissPopover(this);
}

}  // namespace Plendra
