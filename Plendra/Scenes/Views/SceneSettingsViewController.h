#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QWidget>
#include <functional>
#include <memory>

#include "Ground/Required.h"
#include "Scenes/Views/SceneSettingSelectValueTableViewController.h"
#include "Selection/SceneSettingViewModel.h"

namespace Plendra {

// Edits one scene: name, loop, port trigger, jump target and the way to its
// calendar triggers; the value lists are pushed on the screen's own stack.
// The presenter fills the model (area, scene, `sceneScettingIsShow`) first.
class SceneSettingsViewController : public QWidget, private SceneSettingViewModel::Table {
    Q_OBJECT
public:
    struct Links {
        SceneSettingViewModel& model;
        ProjectManager& manager;
        // Opened from the play/write screen: no delete button.
        bool fromPlayWrite;
        Required<std::function<void()>> openCalendarTriggers;
        // Called, with this screen, once it has been left by Cancel, Save or a confirmed
        // delete.
        Required<std::function<void(QWidget* shown)>> dismissed;
    };
    SceneSettingsViewController(Links links, QWidget* parent = nullptr);
    ~SceneSettingsViewController() override;

    QListWidget* settingsTable() const { return m_table; }
    SceneSettingSelectValueTableViewController* valueList() const { return m_values; }
    QLineEdit* nameField() const { return m_name; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* deleteButton() const { return m_delete; }
    QMessageBox* deleteAlert() const { return m_alert; }
    bool valueListShown() const { return m_stack->currentWidget() == m_values; }
    // Whether the jump row is masked (loop count endless).
    bool jumpRowMasked() const;

    void cancelButtonPressed();
    void saveButtonPressed();
    void deleteButtonPressed();

protected:
    bool event(QEvent* event) override;

private:
    void reloadTableView() override { reloadRows(); }
    static int tableRow(SceneSettingType type) { return int(type) - 1; }
    void reloadRows();
    void rowSelected(int row);
    void nameEdited();
    void leave();
    // What Cancel drops: the rows' values never reached the scene, the triggers' edits did.
    void dropEdits();
    // The popover holding the screen shut by a tap outside it, not by the screen's own
    // buttons: as Cancel, nothing of it is kept.
    void closedBeside();
    // The scene's project was replaced while the screen showed it: it closes, saying nothing
    // was done.
    void leaveReplaced();

    Links m_links;
    QStackedWidget* m_stack;
    QListWidget* m_table;
    SceneSettingSelectValueTableViewController* m_values;
    QLabel* m_nameTitle;
    QLineEdit* m_name;
    QPushButton *m_cancel, *m_save, *m_delete;
    QPointer<QMessageBox> m_alert;
    bool m_left = false;
    // Attached once the settings are loaded; made in place (a registration does not move).
    std::unique_ptr<ListenerSlot<SceneSettingViewModel::Table>::Registration> m_modelLink;
};

}  // namespace Plendra
