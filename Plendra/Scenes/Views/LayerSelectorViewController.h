#pragma once

#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Ground/Required.h"
#include "Ground/RgbaColor.h"
#include "Presentation/Views/DelegatePointer.h"
#include "Scenes/EditLayerDelegate.h"
#include "Scenes/Views/EditLayerViewController.h"
#include "Scenes/Views/LayerSelectorCell.h"
#include "Selection/LayerDelegate.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Store/EditedRowOpening.h"

namespace Plendra {

// The layer list of the current area in the current scene, top layer first:
// a tap opens the layer's effect, the edit button renames or deletes it, and a
// long press dragged up or down changes the layers' order. One column of a table,
// so the drag-to-reorder library can drive it.
class LayerSelectorViewController : public QWidget,
                                    public EditLayerDelegate,
                                    private LayerSelectorViewModel::Table {
    Q_OBJECT
public:
    // What the canvas and the effects engine give; each may be left unset.
    struct Links {
        LayerSelectorViewModel& model;
        ProjectManager& manager;
        Required<std::function<bool()>> editMode;
        // Canvas steps before the layer is selected: edit mode, fresh effect, playback stopped.
        Required<std::function<void()>> prepareOpenLayer;
        // Canvas steps after: the effect editor shown on row `row`, edit mode again, effect
        // resumed.
        Required<std::function<void(int64_t row)>> showLayerEditor;
        Required<std::function<void()>> stopEffects;
        // The running effect of the layer taken out, found by the layer itself.
        Required<std::function<void(TessaroLayer*)>> removeRunningEffect;
        // Effect editor hidden and edit mode left.
        Required<std::function<void()>> hideEffectEditor;
        Required<std::function<void()>> stopPlayback;
        Required<std::function<void()>> redrawCanvas;
        // A layer renamed: the effect editor's title may name it.
        Required<std::function<void()>> layerRenamed;
    };
    explicit LayerSelectorViewController(Links links, QWidget* parent = nullptr,
                                         bool tablet = true);
    ~LayerSelectorViewController() override;

    double preferredHeight = 48;
    double numberOfVisibleRows = 10;
    int64_t currentEditLayerIndex = 0;
    // The canvas beside the list; without one the list's height moves nothing.
    DelegatePointer<LayerDelegate> layerDelegate;
    // The canvas, set as it prepares the list: the empty-name alert and the phone's action
    // sheet show on it; without it the alert shows on the list's window and no sheet shows.
    QPointer<QWidget> fixtureArrangerViewController;
    int64_t draggingFrom = 0;
    bool storeFrom = true;
    int64_t lastToIndex = 0;

    QTableWidget* layerTableView() const { return m_table; }
    LayerSelectorCell* cell(int row) const;
    EditLayerViewController* editPopover() const { return m_popover; }
    QMessageBox* alert() const { return m_alert; }
    QWidget* nameAlert() const { return m_nameAlert; }

    // New cells for every row.
    void rebuildRows();
    // The rows brought up to the model, keeping the cells of the layers still listed.
    void updateRows();
    void reloadLayerTable();
    void updateLayerContainerHeight();
    virtual void selectRow(int row);
    virtual void editLayer(int row);
    void openLayer(int64_t row);
    void showUnsavedChangesAlert(int64_t row);
    void showEditLayerNameAlert() override;
    void showDeleteLayerAlert() override;
    void applyEditedLayerName(const std::string& name);
    void deleteEditedLayer();

    // The drag's four steps, in the order the table reports them.
    bool canDragCellFrom(int row);
    bool canDragCellTo(int row) const;
    void dragCellFrom(int from, int to);
    void endDragCellTo(std::optional<int> row);

protected:
    virtual LayerSelectorCell* makeCell();
    // After every rebuild of the rows (the constructor's runs the base's).
    virtual void rowsRebuilt() {}
    QWidget* alertParent();
    bool answeredInTime(uint64_t asked);
    Links m_links;
    // A question on the edited row acts only while the project it was chosen in is open, and
    // is told when not.
    EditedRowOpening m_rowOpening{m_links.manager};
    QTableWidget* m_table;
    QPointer<EditLayerViewController> m_popover;
    QPointer<QMessageBox> m_alert;
    QPointer<QWidget> m_nameAlert;

private:
    struct Look {
        std::string name;
        bool nameHidden = false;
        bool selected = false;
        std::string image;
        std::vector<RgbaColor> colours;
        bool operator==(const Look&) const = default;
    };
    // What a cell shows; no look once something else painted it.
    struct RowState {
        TessaroLayer* layer = nullptr;
        std::optional<Look> look;
    };
    void reloadLayerTableViewClosure() override { reloadLayerTable(); }
    Look lookOf(size_t row) const;
    static void showLook(LayerSelectorCell& cell, const Look& look);
    LayerSelectorCell* insertCell(int row);
    void removeCell(int row);

    std::unordered_map<const LayerSelectorCell*, RowState> m_rows;
    bool m_reloadAsked = false;

    bool m_tablet;
    bool m_dragStepped = false;
    ListenerSlot<LayerSelectorViewModel::Table>::Registration m_modelLink;
};

}  // namespace Plendra
