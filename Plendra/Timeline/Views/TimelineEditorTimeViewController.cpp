/*
 * Shows four time cells and edits the tapped field of one with a slider popover. A tap records the
 * row and field in the model, moves an anchor widget to the tapped point and opens a popover
 * holding the model's current value and maximum; slider changes return to the model through
 * popoverValueChanged. The selection kept in the model ties these steps together, so it has to be
 * set before the popover is prepared. Closing the popover puts the clock back into its previous
 * play mode.
 */
#include "Timeline/Views/TimelineEditorTimeViewController.h"

#include <QLayout>
#include <QPushButton>
#include <algorithm>

#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Controls/Views/EffectTimeCell.h"
#include "Controls/Views/EffectTimeFields.h"
#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/TessaroLabel.h"

namespace Plendra {

TimelineEditorTimeViewController::TimelineEditorTimeViewController(
    TimelineEditorTimeViewModel& model, TimeViewModel& clock, QWidget* parent)
    : QWidget(parent), m_model(model), m_clock(clock), m_modelLink(model.attach(*this)) {
    setObjectName(QStringLiteral("TimelineEditorTime"));
    collectionView = new QWidget(this);
    collectionView->setObjectName(QStringLiteral("collectionView"));
    for (size_t row = 0; row < 4; ++row) {
        auto* cell = new EffectTimeCell(*this, collectionView);
        cell->index = int64_t(row);
        m_cells[row] = cell;
    }
    sliderAnchor = new QWidget(this);
    sliderAnchor->setObjectName(QStringLiteral("sliderAnchor"));
    // Just a starting place: placeSliderAnchor moves it to the field before a popover opens.
    sliderAnchor->setGeometry(0, 0, 1, 1);
    setFixedHeight(tabletCellHeight);
    m_model.viewHeight = tabletCellHeight;
    setVisible(false);
    reload();
}

TimelineEditorTimeViewController::~TimelineEditorTimeViewController() {
    if (editParameterPopoverController) dismissPopover(editParameterPopoverController);
}

void TimelineEditorTimeViewController::setPhone(bool phone) {
    // Set first, because reload and layoutCells below both read it to choose the arrangement.
    m_model.phone = phone;
    // Two rows of cells, each as high as a tablet row.
    setFixedHeight(phone ? 2 * tabletCellHeight : tabletCellHeight);
    m_model.viewHeight = height();
    // Half a phone's width holds the four fields (a finger's room each) only without the
    // spacing and margins of the tablet's row.
    for (auto* cell : m_cells) {
        // A spacing of -1 hands the layout back to the style's default.
        cell->fields->layout()->setSpacing(phone ? 0 : -1);
        cell->view->layout()->setContentsMargins(phone ? 1 : 4, 2, phone ? 1 : 4, 2);
    }
    reload();
    layoutCells();
}

QPushButton* TimelineEditorTimeViewController::fieldButton(size_t row, TimeProperty field) const {
    return row < 4 ? m_cells[row]->fields->buttons[size_t(field)] : nullptr;
}

void TimelineEditorTimeViewController::showEvent(QShowEvent*) {
    m_model.viewHeight = height();
    layoutCells();
}

void TimelineEditorTimeViewController::resizeEvent(QResizeEvent*) {
    m_model.viewHeight = height();
    layoutCells();
}

void TimelineEditorTimeViewController::layoutCells() {
    // At most the collection's width, centred: a narrower screen keeps every cell inside it.
    const int w = std::min(collectionWidth, width());
    collectionView->setGeometry((width() - w) / 2, 0, w, height());
    const bool phone = m_model.phone;
    // With w at 360, a phone's cells are 180 wide in two lines of two, so row 3 lands at x 180 in
    // the second line; on a tablet they are 90 wide in one line and row 3 starts at x 270.
    cellWidth = phone ? w / 2.0 : w / 4.0;
    cellHeight = phone ? height() / 2.0 : double(tabletCellHeight);
    for (size_t row = 0; row < 4; ++row) {
        const double x = phone ? double(row % 2) * cellWidth : double(row) * cellWidth;
        const double y = phone ? double(row / 2) * cellHeight : 0;
        m_cells[row]->setGeometry(int(x), int(y), int(cellWidth), int(cellHeight));
    }
    // The open popover points at its field where the new size has put it.
    const auto row = m_model.selectedCellIndex;
    // popoverShouldDismiss leaves the model's selection set, so the popover pointer is what tells
    // whether one is open.
    if (editParameterPopoverController && row && *row < 4 && m_model.timeProperty) {
        const QPointF centre =
            EffectTimeFields::centreIn(fieldButton(*row, *m_model.timeProperty), m_cells[*row]);
        placeSliderAnchor(*row, centre.x(), centre.y());
    }
}

// Takes x and y relative to the cell. The anchor is a child of this widget and not of the
// collection, so the collection's position and the cell's offset are added: on a tablet with the
// collection at x 50 and cells 200 wide, x 30 in row 2 becomes 50 + 400 + 30 = 480. The offsets
// use the cell size from the last layoutCells.
void TimelineEditorTimeViewController::placeSliderAnchor(size_t row, double x, double y) {
    const QPoint origin = collectionView->pos();
    if (m_model.phone)
        sliderAnchor->setGeometry(int(origin.x() + double(row % 2) * cellWidth + x),
                                  int(origin.y() + double(row / 2) * cellHeight + y - 10), 1, 1);
    else
        sliderAnchor->setGeometry(int(origin.x() + double(row) * cellWidth + x),
                                  int(origin.y() + y), 2, 2);
}

void TimelineEditorTimeViewController::updateCollectionView() {
    setVisible(m_model.showCollectionView);
}

void TimelineEditorTimeViewController::reload() {
    for (size_t row = 0; row < 4; ++row) {
        auto* cell = m_cells[row];
        cell->fields->show(m_model.timePropertyValues[row]);
        cell->titleLabel->setText(QString::fromStdString(m_model.titleProperty[row]));
        // Dividers separate neighbours in the tablet's single line, so the last cell has none and
        // a phone's grid shows none.
        cell->divider->setVisible(!m_model.phone && row < 3);
        // A field whose maximum is 0 cannot be edited; hundredths always can.
        const auto& most = m_model.maxSliderValue[row];
        for (size_t f = 0; f < 3; ++f) {
            cell->fields->values[f]->setEnabled(most[f] != 0);
            cell->fields->buttons[f]->setEnabled(most[f] != 0);
        }
    }
}

void TimelineEditorTimeViewController::timeFieldTapped(int64_t index, TimeProperty field, double x,
                                                       double y) {
    // Checked while still signed, before the casts to size_t below would turn a negative index
    // into a huge one.
    if (index < 0 || index > 3) return;
    // The popover's value and maximum are asked of the model without naming a field, so both parts
    // of the selection must be in place by then.
    m_model.timeProperty = field;
    m_model.selectedCellIndex = size_t(index);
    placeSliderAnchor(size_t(index), x, y);
    // A popover still open belongs to the earlier tap and is dismissed before the pointer is given
    // to the new one.
    if (editParameterPopoverController) dismissPopover(editParameterPopoverController);
    auto* popover = new EditParameterEffectPopoverViewController(nullptr, nullptr, this);
    prepareEditEffectTimeSegue(*popover);
    // Loaded only after the value and maximum have been filled in.
    popover->load();
    QPointer<TimelineEditorTimeViewController> self(this);
    // The callback may outlive this widget, so it holds a QPointer and agrees to the dismissal
    // when the widget is gone.
    presentPopover(popover, sliderAnchor, {0, 0},
                   [self] { return self ? self->popoverShouldDismiss() : true; });
}

void TimelineEditorTimeViewController::prepareEditEffectTimeSegue(
    EditParameterEffectPopoverViewController& destination) {
    editParameterPopoverController = &destination;
    destination.value = int(m_model.selectedPropertyValue());
    destination.maxValue = int(m_model.selectedPropertyMaxValue());
}

void TimelineEditorTimeViewController::popoverValueChanged(int value) {
    m_model.setSelectedPropertyValue(value);
}

// Never refuses; it uses the moment of closing to tidy up. The previous mode is copied into
// playMode before applyPlayMode is called, and clearing the pointer stops later layouts from
// moving the anchor for a closed popover.
bool TimelineEditorTimeViewController::popoverShouldDismiss() {
    m_clock.playMode = m_clock.previousPlayMode;
    m_clock.applyPlayMode();
    editParameterPopoverController = nullptr;
    return true;
}

}  // namespace Plendra
