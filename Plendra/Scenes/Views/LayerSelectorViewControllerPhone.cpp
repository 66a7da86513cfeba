/*
 * Fits the shared layer list into a narrow popover: phone cells, a height that follows the number
 * of layers, and a placeholder label for an empty list. Tapping a row or its edit button first
 * closes the popover, then carries on with the row number. The edit path stores that row in
 * currentEditLayerIndex, which the action sheet reads for its title.
 */
#include "Scenes/Views/LayerSelectorViewControllerPhone.h"

#include "Controls/Views/PopoverPresentation.h"
#include "Ground/LocalizedTexts.h"
#include "Scenes/Views/LayerSelectorCellPhone.h"
#include "Scenes/Views/SceneViewsStyle.h"

namespace Plendra {

using namespace SceneViews;

namespace {
// As wide as the phone's area list.
constexpr int kListWidth = 320;
}  // namespace

LayerSelectorViewControllerPhone::LayerSelectorViewControllerPhone(Links links, QWidget* parent)
    : LayerSelectorViewController(links, parent, false),
      m_noEffects(new QLabel(qs(localizedText("No effects in this scene")), this)) {
    setObjectName("LayerSelectorViewControllerPhone");
    setStyleSheet("LayerSelectorViewControllerPhone { background: white; }");
    m_noEffects->setObjectName("noEffectsLabel");
    m_noEffects->setAlignment(Qt::AlignCenter);
    m_noEffects->setGeometry(0, 30, kListWidth, 40);
    numberOfVisibleRows = 7;
    preferredHeight = 44;
    // A new window's default width would make its popover span the whole window, away from
    // its button.
    resize(kListWidth, height());
    // Virtual calls made while the base constructor runs don't reach this class's overrides, so
    // the rows are built again here to get the phone's cells.
    rebuildRows();
    refreshSize();
}

LayerSelectorCell* LayerSelectorViewControllerPhone::makeCell() {
    return new LayerSelectorCellPhone;
}

QSize LayerSelectorViewControllerPhone::sizeHint() const {
    // At 44 points a row, three layers give 132. The limit is 7 * 44 = 308 and the comparison
    // below is strict, so seven layers already take the fixed height.
    const double h = double(m_links.model.layerCellViewModels.size()) * preferredHeight;
    const int w = width() > 0 ? width() : kListWidth;
    // An empty list and one past the visible rows both take 100 points; the table scrolls.
    if (h != 0 && h < preferredHeight * numberOfVisibleRows) return QSize(w, int(h));
    return QSize(w, 100);
}

void LayerSelectorViewControllerPhone::refreshSize() {
    rowsRebuilt();
    updatePreferredContentSize();
}

// Only the height changes, because sizeHint() hands back the current width once there is one.
void LayerSelectorViewControllerPhone::updatePreferredContentSize() { resize(sizeHint()); }

void LayerSelectorViewControllerPhone::rowsRebuilt() {
    m_noEffects->setHidden(!m_links.model.layerCellViewModels.empty());
    m_noEffects->raise();
}

void LayerSelectorViewControllerPhone::showEvent(QShowEvent* event) {
    LayerSelectorViewController::showEvent(event);
    refreshSize();
}

void LayerSelectorViewControllerPhone::dismiss() { dismissPopover(this); }

void LayerSelectorViewControllerPhone::selectRow(int row) {
    dismiss();
    // The row already open needs nothing more than the closed popover.
    if (row == m_links.model.currentlySelectedLayerRow) return;
    for (int r = 0; r < m_table->rowCount(); ++r)
        if (auto* c = cell(r)) c->paintLook(darkGrey(), Qt::white);
    if (auto* c = cell(row)) c->paintLook(Qt::white, darkGrey());
    // The link may be unset, which counts as not editing; the question about unsaved changes comes
    // up only in edit mode.
    const bool editing = m_links.editMode && m_links.editMode();
    if (editing && m_links.manager.context().hasChanges())
        showUnsavedChangesAlert(row);
    else
        openLayer(row);
}

void LayerSelectorViewControllerPhone::editLayer(int row) {
    dismiss();
    currentEditLayerIndex = row;
    // The row and the project it belongs to must be settled before the sheet opens, since its
    // actions work on them later.
    m_rowOpening.chosen();
    showEditLayerActionSheet();
    refreshSize();
}

void LayerSelectorViewControllerPhone::showEditLayerActionSheet() {
    QWidget* canvas = fixtureArrangerViewController;
    if (!canvas) return;
    const auto names = m_links.model.layerNames();
    // A negative index turns into a huge size_t, fails the bounds check below and leaves the name
    // out of the title.
    const auto index = size_t(currentEditLayerIndex);
    auto* sheet = new QMenu(canvas);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setTitle(qs(localizedText("Edit") + " " + (index < names.size() ? names[index] : "")));
    sheet->addSection(sheet->title());
    sheet->addAction(qs(localizedText("Cancel")));
    // The sheet belongs to the canvas and can outlive this list, so its actions hold a guarded
    // pointer and do nothing once the list is gone.
    QPointer<LayerSelectorViewControllerPhone> self(this);
    sheet->addAction(qs(localizedText("Edit Name")), [self] {
        if (self) self->showEditLayerNameAlert();
    });
    sheet->addAction(qs(localizedText("Delete Effect")), [self] {
        if (!self) return;
        self->showDeleteLayerAlert();
        self->dismiss();
    });
    m_sheet = sheet;
    sheet->popup(canvas->mapToGlobal(canvas->rect().center()));
}

}  // namespace Plendra
