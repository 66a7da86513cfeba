#pragma once

#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QWidget>
#include <optional>
#include <vector>

#include "Patch/EditFixtureGroupDelegate.h"
#include "Patch/FixtureGroupBarModel.h"
#include "Patch/FixtureGroupEditingDelegate.h"
#include "Presentation/Views/DelegatePointer.h"

namespace Plendra {

class PopoverWidget;
class TessaroButton;
class TessaroGroupButton;

// The canvas's strip of group buttons for the current area and its add button. A
// group button selects its fixtures; its context menu opens the group popover.
class FixtureGroupViewController : public QWidget,
                                   public FixtureGroupEditingDelegate,
                                   public EditFixtureGroupDelegate {
    Q_OBJECT
public:
    // Rename alerts show over `fixtureArrangerViewController`, over the bar's own window
    // when null.
    FixtureGroupViewController(ProjectManager& manager, FixtureGroupBarModel::Canvas canvas,
                               QWidget* fixtureArrangerViewController, QWidget* parent = nullptr);

    FixtureGroupBarModel model;
    // The canvas a group button selects the group's fixtures on; nothing without one.
    DelegatePointer<FixtureGroupButtonDelegate> fixtureGroupButtonDelegate;
    TessaroButton* addGroupButton;
    QPushButton* editGroupAnchor;
    QScrollArea* groupButtonScrollView;
    std::vector<TessaroGroupButton*> groupButtons() const;
    const QPointer<QWidget> fixtureArrangerViewController;
    QPointer<PopoverWidget> groupPopover;
    QMessageBox* lastAlert() const { return m_alert; }
    QInputDialog* renameAlert() const { return m_rename; }

    void rebuildGroupButtons();
    void addGroupPressed();
    void groupButtonPressed(int tag);
    // A location in the scroll view's content; nothing opens beside every button.
    bool editGroupAtLocation(QPoint location);
    void showRenameGroupAlert() override;
    void updateCurrentGroup() override;
    void deleteCurrentGroup() override;
    // The canvas reports every selection change. The buttons follow the current area's
    // groups, not the selection: an area change, which clears the selection, brings its own.
    void selectedFixturesChanged(const std::vector<TessaroFixture*>&) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void appendGroupButton(size_t index, const std::string& title);
    void layoutAddGroupButton();
    void showCreateGroupAlert();
    // The edited group's project was replaced before the answer came: nothing was done.
    bool tellIfReplaced();
    QWidget* alertParent();

    QWidget* m_content;
    QPointer<QMessageBox> m_alert;
    QPointer<QInputDialog> m_rename;
};

}  // namespace Plendra
