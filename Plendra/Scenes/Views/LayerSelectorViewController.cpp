/*
 * Shows the current layers as table rows and carries out selecting, renaming, deleting and
 * reordering them through the model and the project manager. Reloads are gathered into one pass of
 * updateRows, which matches cells to layers and redraws those whose look differs from the one last
 * shown. A selection passes through the unsaved-changes check before openLayer switches the layer.
 * The questions on a row remember which opening they were asked in and act only if it still holds.
 */
#include "Scenes/Views/LayerSelectorViewController.h"

#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Ground/EffectType.h"
#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/ReplacedProjectAlert.h"
#include "Reorderkit/Reorderkit.h"
#include "Scenes/Views/LayerSelectorDragDelegate.h"
#include "Scenes/Views/SceneAlerts.h"
#include "Scenes/Views/SceneViewsStyle.h"
#include "Store/TessaroColorMix.h"
#include "Store/TessaroLayer.h"

namespace Plendra {

using namespace SceneViews;

LayerSelectorViewController::LayerSelectorViewController(Links links, QWidget* parent, bool tablet)
    : QWidget(parent),
      m_links(links),
      m_table(new QTableWidget(0, 1, this)),
      m_tablet(tablet),
      m_modelLink(links.model.attach(*this)) {
    setObjectName("LayerSelectorViewController");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    m_table->horizontalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->setShowGrid(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) { selectRow(row); });
    Reorderkit::setDragable(m_table, true);
    // The delegate is parented to this list by its constructor, so it needs no deletion here.
    Reorderkit::setDragableDelegate(m_table, new LayerSelectorDragDelegate(this));
    rebuildRows();
    updateLayerContainerHeight();
}

LayerSelectorViewController::~LayerSelectorViewController() {
    if (!m_popover) return;
    // Cleared before the window closes, so that no button of the popover can still call into a
    // list being destroyed.
    m_popover->editLayerDelegate = nullptr;
    m_popover->window()->close();
}

LayerSelectorCell* LayerSelectorViewController::makeCell() {
    return new LayerSelectorCell(m_tablet);
}
QWidget* LayerSelectorViewController::alertParent() {
    QWidget* canvas = fixtureArrangerViewController;
    return canvas ? canvas : window();
}

LayerSelectorCell* LayerSelectorViewController::cell(int row) const {
    return qobject_cast<LayerSelectorCell*>(m_table->cellWidget(row, 0));
}

// Cells and their recorded states are dropped together, because m_rows is keyed by cell pointers
// that die with the rows. updateRows then makes each cell anew.
void LayerSelectorViewController::rebuildRows() {
    m_table->setRowCount(0);
    m_rows.clear();
    updateRows();
}

// Gathers everything a row displays into one value that can be compared. The row must exist in the
// model's cell list. If the manager has no layer for it, the image and the colours stay empty.
LayerSelectorViewController::Look LayerSelectorViewController::lookOf(size_t row) const {
    const auto& model = m_links.model;
    const auto& layers = m_links.manager.currentLayers;
    Look look{model.layerCellViewModels[row].layerName,
              !model.layerIsSlidIn,
              int64_t(row) == model.currentlySelectedLayerRow,
              {},
              {}};
    if (row < layers.size()) {
        look.image = EffectTypes::imageName(layers[row]->type());
        auto mixes = layers[row]->colorMixes();
        // Highest position first, so positions 1, 3, 2 become 3, 2, 1. The stable sort keeps mixes
        // at equal positions in their stored order.
        std::stable_sort(mixes.begin(), mixes.end(),
                         [](auto* a, auto* b) { return a->position() > b->position(); });
        look.colours = m_links.manager.colorValues(mixes);
    }
    return look;
}

void LayerSelectorViewController::showLook(LayerSelectorCell& cell, const Look& look) {
    // Resets the frames before the selected look shifts them by 10. Without this, a selected
    // tablet row would creep further with each redraw.
    cell.applyUnselectedStyle();
    cell.layerSelectorName()->setHidden(look.nameHidden);
    cell.layerSelectorName()->setText(qs(look.name));
    if (look.selected) cell.applySelectedStyle();
    if (!look.image.empty() && look.image != cell.imageName()) cell.setImageName(look.image);
    cell.layerGradientView()->setGradientColors(look.colours);
}

LayerSelectorCell* LayerSelectorViewController::insertCell(int row) {
    m_table->insertRow(row);
    auto* c = makeCell();
    m_table->setCellWidget(row, 0, c);
    c->resize(std::max(m_table->viewport()->width(), 200), int(preferredHeight));
    // The row is looked up at the click, as rows inserted or removed above would make a captured
    // number stale.
    connect(c->editLayerButton(), &QToolButton::clicked, this, [this, c] {
        for (int r = 0; r < m_table->rowCount(); ++r)
            if (cell(r) == c) return editLayer(r);
    });
    // An empty state has no look recorded, so updateRows is sure to draw the new cell.
    m_rows[c] = {};
    return c;
}

void LayerSelectorViewController::removeCell(int row) {
    // The state goes first: once the row is removed, its cell can no longer be looked up there.
    m_rows.erase(cell(row));
    m_table->removeRow(row);
}

// Rows keep their cells: a new layer's row is inserted, a gone layer's removed, and only the
// cells whose look changed are shown again.
void LayerSelectorViewController::updateRows() {
    const auto& layers = m_links.manager.currentLayers;
    const size_t count = m_links.model.layerCellViewModels.size();
    m_table->verticalHeader()->setDefaultSectionSize(int(preferredHeight));
    auto layerAt = [&](size_t r) { return r < layers.size() ? layers[r] : nullptr; };
    auto held = [&](TessaroLayer* layer) {
        return layer && std::any_of(m_rows.begin(), m_rows.end(),
                                    [&](const auto& e) { return e.second.layer == layer; });
    };
    auto listed = [&](TessaroLayer* layer) {
        for (size_t r = 0; r < count; ++r)
            if (layerAt(r) == layer) return true;
        return false;
    };
    for (size_t r = 0; r < count; ++r) {
        TessaroLayer* layer = layerAt(r);
        // Drops cells at this position whose layer has left the scene. With rows A, B, C and
        // layers A, C, the cell of B is removed at row 1 and C moves up into place with its cell
        // kept.
        while (int(r) < m_table->rowCount() && m_rows[cell(int(r))].layer &&
               !listed(m_rows[cell(int(r))].layer))
            removeCell(int(r));
        LayerSelectorCell* c = int(r) < m_table->rowCount() ? cell(int(r)) : nullptr;
        // A layer that has no cell yet gets a new one here. One that is shown further down takes
        // over the cell at this position instead. When A, B becomes B, A, the first cell is given
        // to B, which leaves A without one, so a cell is inserted at row 1 and the leftover third
        // row is trimmed after the loop.
        if (!c || (m_rows[c].layer != layer && !held(layer))) c = insertCell(int(r));
        RowState& state = m_rows[c];
        state.layer = layer;
        Look look = lookOf(r);
        if (state.look == look) continue;
        showLook(*c, look);
        state.look = std::move(look);
    }
    while (m_table->rowCount() > int(count)) removeCell(m_table->rowCount() - 1);
    rowsRebuilt();
}

void LayerSelectorViewController::reloadLayerTable() {
    // Every reload asked for before the next turn of the event loop is one.
    if (m_reloadAsked) return;
    m_reloadAsked = true;
    later(this, [](LayerSelectorViewController* self) {
        // Cleared before the update, so a reload asked for during it is scheduled for another turn
        // instead of being lost.
        self->m_reloadAsked = false;
        self->updateRows();
        self->updateLayerContainerHeight();
    });
}

// Asks for one row more than there are layers, up to the visible limit. With rows 48 high and ten
// visible, three layers ask for 192 and twelve for 480. Without a delegate nothing is resized.
void LayerSelectorViewController::updateLayerContainerHeight() {
    LayerDelegate* delegate = layerDelegate.get();
    if (!delegate) return;
    const double rows = double(m_links.model.layerCellViewModels.size());
    delegate->resizeLayerContainer(
        std::min(numberOfVisibleRows * preferredHeight, preferredHeight * (rows + 1)));
}

// Unsaved changes are handled by mode: in edit mode the user is asked and the switch waits for the
// answer, otherwise they are rolled back silently. Choosing the row already selected does nothing,
// so its edits stay.
void LayerSelectorViewController::selectRow(int row) {
    if (row == m_links.model.currentlySelectedLayerRow) return;
    auto& context = m_links.manager.context();
    const bool editing = m_links.editMode && m_links.editMode();
    if (editing && context.hasChanges()) {
        showUnsavedChangesAlert(row);
        return;
    }
    if (!editing && context.hasChanges()) context.rollback();
    openLayer(row);
}

// The common end of a direct selection and of an answered unsaved-changes question. The model's
// row is set before the reload is asked for, so the redrawn list highlights the new layer.
void LayerSelectorViewController::openLayer(int64_t row) {
    if (m_links.prepareOpenLayer) m_links.prepareOpenLayer();
    m_links.model.currentlySelectedLayerRow = row;
    if (m_links.stopEffects) m_links.stopEffects();
    m_links.model.reloadLayerTableViewClosure();
    if (row >= 0 && size_t(row) < m_links.manager.currentLayers.size())
        m_links.manager.selectLayer(size_t(row));
    auto& context = m_links.manager.context();
    // Changes still pending after the switch are discarded, so the editor opens on the layer as
    // stored.
    if (context.hasChanges()) context.rollback();
    if (m_links.showLayerEditor) m_links.showLayerEditor(row);
}

void LayerSelectorViewController::showUnsavedChangesAlert(int64_t row) {
    auto* box = new QMessageBox(alertParent());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(qs(localizedText("Unsaved Changes")));
    box->setText(qs(localizedText("Unsaved Changes")));
    box->setInformativeText(qs(localizedText("Do you want to save your changes?")));
    auto* save = box->addButton(qs(localizedText("Save")), QMessageBox::AcceptRole);
    auto* discard = box->addButton(qs(localizedText("Don't Save")), QMessageBox::DestructiveRole);
    box->addButton(qs(localizedText("Cancel")), QMessageBox::RejectRole);
    QPointer<LayerSelectorViewController> self(this);
    // The box may belong to the canvas and outlive the list, hence the guarded pointer. Cancel, or
    // any button other than the two compared here, leaves both the selection and the edits
    // untouched.
    connect(box, &QMessageBox::buttonClicked, box, [self, save, discard, row](QAbstractButton* b) {
        if (!self || (b != save && b != discard)) return;
        auto& store = self->m_links.manager;
        if (b == save) {
            store.saveContext();
        } else {
            store.context().rollback();
            // The edited layer's effect, scheduled for the scene, played the edits as they
            // were made: it is made again from the layer as stored.
            if (auto* layer = store.currentLayer; layer && !layer->isDeleted())
                store.loadLayerEffect(*layer);
        }
        self->openLayer(row);
    });
    m_alert = box;
    // Returns at once, so the answer arrives later through the handler above.
    box->open();
}

// Records the row and marks the opening before the popover shows, since both questions reached
// from it use these two values.
void LayerSelectorViewController::editLayer(int row) {
    currentEditLayerIndex = row;
    m_rowOpening.chosen();
    m_popover = new EditLayerViewController(this);
    SceneViews::showRowPopover(m_table, row, 50, m_popover, this);
}

void LayerSelectorViewController::showEditLayerNameAlert() {
    m_nameAlert = SceneAlerts::askName(
        alertParent(), "Edit Name", "Enter the custom name of the layer",
        m_links.model.layerNames(), currentEditLayerIndex,
        [self = QPointer(this), asked = m_rowOpening.asked()](const std::string& name) {
            if (self && self->answeredInTime(asked)) self->applyEditedLayerName(name);
        });
}

void LayerSelectorViewController::showDeleteLayerAlert() {
    m_alert = SceneAlerts::confirm(alertParent(), "Delete Layer",
                                   "Are you sure you want to delete this effect?", "Delete", "Keep",
                                   [self = QPointer(this), asked = m_rowOpening.asked()] {
                                       if (self && self->answeredInTime(asked))
                                           self->deleteEditedLayer();
                                   });
}

bool LayerSelectorViewController::answeredInTime(uint64_t asked) {
    return ReplacedProjectAlert::answeredInTime(m_rowOpening.stillOpen(asked), alertParent(), "it");
}

// A refused name ends here. The rename hook runs only when the model reports that the name was
// changed.
void LayerSelectorViewController::applyEditedLayerName(const std::string& name) {
    if (!SceneAlerts::nameAccepted(name, alertParent())) return;
    if (m_links.model.renameLayer(name, currentEditLayerIndex) && m_links.layerRenamed)
        m_links.layerRenamed();
}

void LayerSelectorViewController::deleteEditedLayer() {
    const auto d = currentEditLayerIndex;
    const auto& layers = m_links.manager.currentLayers;
    // Taken before the removal, because afterwards the same index would mean the next layer or
    // none.
    TessaroLayer* removed = d >= 0 && size_t(d) < layers.size() ? layers[size_t(d)] : nullptr;
    if (!m_links.model.removeLayerFromScene(d)) return;
    if (m_links.removeRunningEffect) m_links.removeRunningEffect(removed);
    // The selection follows its layer. With row 3 selected, deleting row 1 moves it to 2, deleting
    // row 3 itself selects row 0, and deleting row 5 changes nothing and lets the effects run on.
    auto& s = m_links.model.currentlySelectedLayerRow;
    if (s == d || d < s) {
        s = s == d ? 0 : s - 1;
        if (m_links.stopEffects) m_links.stopEffects();
    }
    if (m_links.hideEffectEditor) m_links.hideEffectEditor();
    updateLayerContainerHeight();
    if (m_links.stopPlayback) m_links.stopPlayback();
    if (m_links.redrawCanvas) m_links.redrawCanvas();
}

bool LayerSelectorViewController::canDragCellFrom(int row) {
    if (auto* c = cell(row)) {
        c->applyDraggingStyle();
        // The dragging frames were set without going through showLook, so the recorded look is
        // forgotten to make the next updateRows draw the cell again.
        m_rows[c].look.reset();
    }
    return true;
}

bool LayerSelectorViewController::canDragCellTo(int) const { return true; }

// Called for each step of a drag. Only the first step stores the origin: steps 1 to 2 and 2 to 3
// leave draggingFrom at 1 and lastToIndex at 3, which become a single move at the end.
void LayerSelectorViewController::dragCellFrom(int from, int to) {
    if (storeFrom) draggingFrom = from;
    lastToIndex = to;
    storeFrom = false;
    m_dragStepped = true;
}

void LayerSelectorViewController::endDragCellTo(std::optional<int>) {
    // Only a drag that moved reorders; a plain long press leaves the order.
    if (m_dragStepped) {
        // The store moves the highlight with its layer; the edited effect stops when it moved.
        const auto before = m_links.model.currentlySelectedLayerRow;
        // The target is the last step's row, not the drop position passed in, so a drop outside
        // the rows still keeps the order last reached.
        m_links.manager.moveLayer(size_t(draggingFrom), size_t(lastToIndex));
        const auto after = m_links.model.currentlySelectedLayerRow;
        // Either test alone would miss a case. With the highlight on 2, moving row 0 to 3 shifts
        // it to 1, though another layer was dragged. Dragging the highlighted row away and back
        // leaves its number unchanged.
        if ((before == draggingFrom || after != before) && m_links.stopEffects)
            m_links.stopEffects();
    }
    // Reset after a plain long press too, so the next drag stores its own origin.
    m_dragStepped = false;
    storeFrom = true;
    if (!(m_links.editMode && m_links.editMode()) && m_links.stopPlayback) m_links.stopPlayback();
}

}  // namespace Plendra
