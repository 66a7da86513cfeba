/*
 * Keeps the area list at the height of its rows inside a popover and turns a tap on a row into
 * either a selection or an action sheet. Heights come from the count of areas in the model, so
 * each path that changes the count or shows the list ends in updatePreferredContentSize. Both row
 * actions close the popover first. The sheet is shown on the canvas instead, and its entries lead
 * to the rename and delete questions of the base class.
 */
#include "Scenes/Views/AreaSelectorViewControllerPhone.h"

#include <algorithm>

#include "Controls/Views/PopoverPresentation.h"
#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Scenes/Views/SceneViewsStyle.h"

namespace Plendra {

using namespace SceneViews;

AreaSelectorViewControllerPhone::AreaSelectorViewControllerPhone(Links links, QWidget* parent)
    : AreaSelectorViewController(links, parent, false) {
    setObjectName("AreaSelectorViewControllerPhone");
    setStyleSheet("AreaSelectorViewControllerPhone { background: white; }");
    preferredHeight = 44;
    numberOfVisibleRows = 7;
    // A virtual call made while the base is being constructed cannot reach this class's makeCell,
    // so the rows are built here, once the phone's row height is set.
    rebuildRows();
    resize(320, sizeHint().height());
}

AreaSelectorCell* AreaSelectorViewControllerPhone::makeCell() { return new AreaSelectorCellPhone; }

// One row height is added to those of the areas, and the sum is capped. Three areas give (3 + 1) *
// 44 = 176, six give 308, and more stay at 7 * 44 = 308, where the list scrolls.
QSize AreaSelectorViewControllerPhone::sizeHint() const {
    const double cells = double(m_links.model.areaCellViewModels.size());
    return QSize(width(), int(std::min((cells + 1) * preferredHeight,
                                       numberOfVisibleRows * preferredHeight)));
}

void AreaSelectorViewControllerPhone::showEvent(QShowEvent* event) {
    AreaSelectorViewController::showEvent(event);
    // The height is settled before scrolling, so that the current row is centred in the final
    // viewport. A current row outside the table is not scrolled to.
    updatePreferredContentSize();
    const auto row = m_links.model.currentlySelectedCellRow;
    if (row >= 0 && row < m_table->count())
        m_table->scrollToItem(m_table->item(int(row)), QAbstractItemView::PositionAtCenter);
}

void AreaSelectorViewControllerPhone::dismiss() { dismissPopover(this); }

void AreaSelectorViewControllerPhone::selectAreaRow(int row) {
    dismiss();
    // Painting every row unselected first clears the earlier highlight without having to know
    // which row held it.
    for (int r = 0; r < m_table->count(); ++r)
        if (auto* c = cell(r)) c->paintLook(darkGrey(), Qt::white);
    if (auto* c = cell(row)) c->paintLook(Qt::white, darkGrey());
    m_links.manager.selectArea(row);
}

void AreaSelectorViewControllerPhone::editArea(int row) {
    dismiss();
    currentEditAreaIndex = row;
    // Marks the opening before the sheet appears, because the questions reached from the sheet are
    // checked against it.
    m_rowOpening.chosen();
    showEditAreaActions();
    updatePreferredContentSize();
}

void AreaSelectorViewControllerPhone::addArea() {
    // sizeHint counts the model's areas, so the new area must be added before the size is updated.
    m_links.model.addNewArea(m_links.model.nextAreaName());
    updatePreferredContentSize();
}

void AreaSelectorViewControllerPhone::updatePreferredContentSize() {
    resize(width(), sizeHint().height());
    updateGeometry();
    if (PopoverWidget* popover = popoverOf(this)) popover->adjustSize();
}

void AreaSelectorViewControllerPhone::showEditAreaActions() {
    QWidget* canvas = fixtureArrangerViewController;
    if (!canvas) return;
    const auto names = m_links.model.areaNames();
    // A negative index turns into a huge one here, so the bounds check below gives an empty name
    // instead of reading outside the list.
    const auto index = size_t(currentEditAreaIndex);
    auto* sheet = new QMenu(canvas);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setTitle(qs(localizedText("Edit") + " " + (index < names.size() ? names[index] : "")));
    sheet->addSection(sheet->title());
    sheet->addAction(qs(localizedText("Cancel")));
    // The sheet belongs to the canvas and may outlive this list, so its actions check a guarded
    // pointer before they act.
    QPointer<AreaSelectorViewControllerPhone> self(this);
    sheet->addAction(qs(localizedText("Edit Name")), [self] {
        if (self) self->showRenameAreaAlert();
    });
    // Row 0 gets no delete entry, as that area takes over the fixtures of deleted ones.
    if (currentEditAreaIndex != 0)
        sheet->addAction(qs(localizedText("Delete Area")), [self] {
            if (!self) return;
            self->dismiss();
            self->showDeleteAreaAlert();
        });
    m_sheet = sheet;
    sheet->popup(canvas->mapToGlobal(canvas->rect().center()));
}

}  // namespace Plendra
