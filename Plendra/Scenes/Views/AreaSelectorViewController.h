#pragma once

#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "Ground/Required.h"
#include "Presentation/Views/DelegatePointer.h"
#include "Scenes/EditAreaDelegate.h"
#include "Scenes/Views/AreaSelectorCell.h"
#include "Scenes/Views/EditAreaViewController.h"
#include "Selection/AreaDelegate.h"
#include "Selection/AreaSelectorViewModel.h"
#include "Selection/SceneSelectionViewModel.h"
#include "Store/EditedRowOpening.h"

namespace Plendra {

// The area list beside the canvas: a row per area, the current one drawn
// selected; add, rename and delete go through the shared area list model.
class AreaSelectorViewController : public QWidget,
                                   public EditAreaDelegate,
                                   private AreaSelectorViewModel::Table {
    Q_OBJECT
public:
    // What the canvas gives.
    struct Links {
        AreaSelectorViewModel& model;
        ProjectManager& manager;
        SceneSelectionViewModel& selection;
        Required<std::function<void(bool)>> setCanUpdateLighting;
        Required<std::function<void(const std::string&)>> updateAreaLabel;
        // Moves the fixtures of the deleted area into the first one and saves.
        Required<std::function<void(int64_t area)>> reassignFixturesOfDeletedArea;
    };
    explicit AreaSelectorViewController(Links links, QWidget* parent = nullptr, bool tablet = true);
    ~AreaSelectorViewController() override;

    double preferredHeight = 48;
    double numberOfVisibleRows = 10;
    int64_t currentEditAreaIndex = 0;
    // The canvas beside the list; without one the list's height moves nothing and a deleted
    // area's fixtures stay where they are.
    DelegatePointer<AreaDelegate> areaDelegate;
    // The canvas, set as it prepares the list: the empty-name alert and the phone's action
    // sheet show on it; without it the alert shows on the list's window and no sheet shows.
    QPointer<QWidget> fixtureArrangerViewController;

    QListWidget* areaTableView() const { return m_table; }
    QPushButton* newAreaButton() const { return m_add; }
    AreaSelectorCell* cell(int row) const;
    EditAreaViewController* editPopover() const { return m_popover; }
    QMessageBox* deleteAlert() const { return m_deleteAlert; }
    QInputDialog* renameAlert() const { return m_renameAlert; }

    // Rows drawn from the model now; `reloadAreaTable` defers it to the next turn.
    void rebuildRows();
    void reloadAreaTable();
    void updateAreasContainerHeight();
    void showCellNamesIfSlidIn();
    virtual void selectAreaRow(int row);
    virtual void editArea(int row);
    virtual void addArea();
    void showRenameAreaAlert() override;
    void showDeleteAreaAlert() override;
    void renameEditedArea(const std::string& name);
    void deleteEditedArea();

protected:
    virtual AreaSelectorCell* makeCell();
    // The rows take the list's width, whatever it was when they were made.
    void resizeEvent(QResizeEvent* event) override;
    void fitRowsToWidth();
    QWidget* alertParent();
    bool answeredInTime(uint64_t asked);
    Links m_links;
    // A question on the edited row acts only while the project it was chosen in is open, and
    // is told when not.
    EditedRowOpening m_rowOpening{m_links.manager};
    QListWidget* m_table;
    QPushButton* m_add;
    QPointer<EditAreaViewController> m_popover;
    QPointer<QMessageBox> m_deleteAlert;
    QPointer<QInputDialog> m_renameAlert;

private:
    void reloadAreaTableViewClosure() override { reloadAreaTable(); }
    void updateCellNameVisibility() override { showCellNamesIfSlidIn(); }
    void updateAreasContainerSize() override { updateAreasContainerHeight(); }

    bool m_tablet;
    // A rebuild waits for the next turn; the reloads asked until then are folded into it.
    bool m_reloadAsked = false;
    ListenerSlot<AreaSelectorViewModel::Table>::Registration m_modelLink;
};

}  // namespace Plendra
