#pragma once

#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "Patch/PatchSelectionDelegate.h"
#include "Patch/PatchViewModel.h"
#include "Patch/UniverseSelectionDelegate.h"

namespace Plendra {

class PatchGridModel;
class Presenter;
class ProjectManager;

// The patch screen, tablet layout: the grid of one universe's 512 channels, the patch
// type and universe choices, clearing, and leaving with or without storing.
class PatchViewController : public QWidget,
                            public PatchSelectionDelegate,
                            public UniverseSelectionDelegate {
    Q_OBJECT
public:
    // Told where the screen goes back to as it leaves ("" when the phone's Save only shuts
    // it); it must not delete the screen at once.
    using Leave = std::function<void(const QString& segue)>;
    // Without a presenter the screen shows its popovers through one of its own; without
    // `leave` (nullptr) the presenter unwinds.
    PatchViewController(ProjectManager& manager, PatchViewModel::Neighbours neighbours,
                        Presenter* presenter, Leave leave, QWidget* parent = nullptr);
    ~PatchViewController() override;

    PatchViewModel& model() { return m_model; }
    int channelCellSide() const { return m_side; }
    QString backSegue() const { return m_backSegue; }

    QListView* patchCollectionView;
    PatchGridModel* gridModel;
    QPushButton* backButton;
    QPushButton* patchTypeButton;
    QPushButton* universeButton;
    QPushButton* clearPatchButton;
    QPushButton* saveButton;
    // Says when a tap left selected fixtures without room; hidden otherwise.
    QLabel* warningLabel;
    QMessageBox* lastAlert() const { return m_lastAlert; }

    // The popovers' choices, for the model.
    void patchTypeSelected(PatchType type) override { m_model.patchTypeSelected(type); }
    void universeSelected(int64_t universe) override { m_model.universeSelected(universe); }
    void openPatchSelection();
    void openUniverseSelection();
    void clearPatchPressed();
    // Asks "Save Changes"; Yes stores and leaves, No leaves and rolls back.
    void dismissPatching();
    void dismissAndStoreAddresses();
    void storeNewAddresses();

protected:
    enum class Layout { Tablet, Phone };
    PatchViewController(Layout layout, ProjectManager& manager,
                        PatchViewModel::Neighbours neighbours, Presenter* presenter, Leave leave,
                        QWidget* parent);

private:
    void leaveScreen(const QString& segue);
    void refreshTitles();

    PatchViewModel m_model;
    Presenter* m_presenter;
    const Leave m_leave;
    int m_side;
    QString m_backSegue;
    Layout m_layout;
    QPointer<QMessageBox> m_lastAlert;
};

}  // namespace Plendra
