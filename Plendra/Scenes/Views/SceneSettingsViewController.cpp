/*
 * Shows one scene's settings as a name field above a table, with a second stack page for picking a
 * value. The model is loaded first and then attached to; rows are built from its cell list and
 * rebuilt when it calls back. Names and picked values go into the model at once, but reach the
 * scene only through Save. Every way out sets m_left, so the popover's own closing signal does not
 * drop edits after a button has already settled them.
 */
#include "Scenes/Views/SceneSettingsViewController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QVBoxLayout>

#include "Controls/Views/PopoverPresentation.h"
#include "Ground/LocalizedTexts.h"
#include "Ground/SceneSettingType.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/ReplacedProjectAlert.h"
#include "Scenes/Views/SceneAlerts.h"
#include "Scenes/Views/SceneViewsStyle.h"

namespace Plendra {

using SceneViews::qs;

SceneSettingsViewController::SceneSettingsViewController(Links links, QWidget* parent)
    : QWidget(parent),
      m_links(links),
      m_stack(new QStackedWidget(this)),
      m_table(new QListWidget(m_stack)),
      m_values(new SceneSettingSelectValueTableViewController(
          links.model, [this] { m_stack->setCurrentWidget(m_table); }, m_stack)),
      m_nameTitle(new QLabel),
      m_name(new QLineEdit),
      m_cancel(new QPushButton(qs(localizedText("Cancel")))),
      m_save(new QPushButton(qs(localizedText("Save")))),
      m_delete(new QPushButton(qs(localizedText("Delete")))) {
    setObjectName("SceneSettingsViewController");
    m_stack->addWidget(m_table);
    m_stack->addWidget(m_values);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    buttons->addWidget(m_delete);
    buttons->addWidget(m_save);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_nameTitle);
    nameRow->addWidget(m_name, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(nameRow);
    layout->addWidget(m_stack);
    resize(320, 300);

    // The cell list must be loaded before the rows are built from it. Attaching follows the load,
    // so callbacks come only once there are settings to show.
    m_links.model.loadSceneSettings();
    m_modelLink.reset(
        new ListenerSlot<SceneSettingViewModel::Table>::Registration(m_links.model.attach(*this)));
    reloadRows();
    // The table lacks the name row, so table row 0 is settings row 1. A greyed row is skipped by
    // its flag.
    connect(m_table, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsEnabled) rowSelected(m_table->row(item) + 1);
    });
    // Editing is always granted; return or leaving the field hands the name over.
    connect(m_name, &QLineEdit::editingFinished, this, &SceneSettingsViewController::nameEdited);
    // Return also gives up focus, which lets the next reloadRows write the model's name into the
    // field again.
    connect(m_name, &QLineEdit::returnPressed, m_name, [this] { m_name->clearFocus(); });
    connect(m_cancel, &QPushButton::clicked, this,
            &SceneSettingsViewController::cancelButtonPressed);
    connect(m_save, &QPushButton::clicked, this, &SceneSettingsViewController::saveButtonPressed);
    connect(m_delete, &QPushButton::clicked, this,
            &SceneSettingsViewController::deleteButtonPressed);

    // The only scene left cannot be deleted, so the button is disabled and its red faded.
    if (m_links.model.sceneNameList.size() == 1) {
        m_delete->setEnabled(false);
        m_delete->setStyleSheet("color: rgba(255, 0, 0, 35)");
    }
    if (m_links.fromPlayWrite) m_delete->hide();
}

SceneSettingsViewController::~SceneSettingsViewController() {
    // The focused name field ends its editing as the children go, after this screen has gone.
    disconnect(m_name, nullptr, this, nullptr);
}

// Reads the mask from the item's flags, where reloadRows put it, rather than from the model. A
// table without a jump row counts as unmasked.
bool SceneSettingsViewController::jumpRowMasked() const {
    auto* row = m_table->item(tableRow(SceneSettingType::JumpToScene));
    return row && !(row->flags() & Qt::ItemIsEnabled);
}

// Rebuilds the whole table from the model. A name being typed is kept: while the field has focus
// only its title is refreshed. An empty cell list leaves an empty table and an untouched name row.
void SceneSettingsViewController::reloadRows() {
    const auto& rows = m_links.model.sceneSettingCellList;
    m_table->clear();
    if (!rows.empty()) {
        m_nameTitle->setText(qs(rows[0].settingTitle));
        if (!m_name->hasFocus()) m_name->setText(qs(rows[0].settingValue));
    }
    // The name row sits above the table: table row r is settings row r + 1.
    for (size_t r = 1; r < rows.size(); ++r) {
        // Constructed with the table as parent, the item is already in the list, which
        // setItemWidget below needs.
        auto* item = new QListWidgetItem(m_table);
        const auto type = SceneSettingType(r);
        item->setText(qs(rows[r].settingTitle));
        // The values line up at the right edge, whatever the titles' widths.
        if (type != SceneSettingType::CalendarTriggering) {
            auto* value = new QLabel(qs(rows[r].settingValue));
            value->setObjectName("settingValueLabel");
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            value->setContentsMargins(0, 0, 8, 0);
            // Without this the label would swallow clicks on the right of the row, and itemClicked
            // would not fire there.
            value->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_table->setItemWidget(item, value);
        }
        if (type == SceneSettingType::JumpToScene &&
            rows[size_t(SceneSettingType::Loop)].settingValueIndex == 0) {
            // An endless loop never jumps: the row is greyed and takes no taps.
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            item->setForeground(SceneViews::lightGrey());
            if (auto* value = m_table->itemWidget(item))
                value->setStyleSheet(
                    QStringLiteral("color: %1").arg(SceneViews::lightGrey().name()));
        }
    }
}

// Takes a settings row, not a table row. The index is stored first because reloadValues reads it
// back from the model to choose its list. A setting with no values leaves the table on show.
void SceneSettingsViewController::rowSelected(int row) {
    m_links.model.indexSettingSelected = row;
    const auto type = SceneSettingType(row);
    if (type == SceneSettingType::CalendarTriggering) {
        if (m_links.openCalendarTriggers) m_links.openCalendarTriggers();
        return;
    }
    if (m_values->reloadValues() == 0) return;
    m_stack->setCurrentWidget(m_values);
}

void SceneSettingsViewController::nameEdited() {
    m_links.model.setSceneName(m_name->text().toStdString());
}

// The screen learns of its popover only when it is put inside one, so the closing signal is hooked
// up on a parent change. Further parent changes under the same popover add no second connection.
bool SceneSettingsViewController::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange)
        if (PopoverWidget* popover = popoverOf(this))
            connect(popover, &PopoverWidget::dismissed, this,
                    &SceneSettingsViewController::closedBeside, Qt::UniqueConnection);
    return QWidget::event(event);
}

// The flag must be set before the callback: closing the popover may emit its dismissed signal, and
// closedBeside would then roll back the context.
void SceneSettingsViewController::leave() {
    m_left = true;
    if (m_links.dismissed) m_links.dismissed(this);
}

// The rollback covers everything unsaved in the manager's context, and is skipped when nothing is
// pending.
void SceneSettingsViewController::dropEdits() {
    m_links.model.sceneScettingIsShow = false;
    auto& context = m_links.manager.context();
    if (context.hasChanges()) context.rollback();
}

void SceneSettingsViewController::closedBeside() {
    if (m_left) return;
    m_left = true;
    dropEdits();
}

void SceneSettingsViewController::cancelButtonPressed() {
    dropEdits();
    leave();
}

// The window is looked up before leaving, while this screen still sits in its popover. The alert
// then hangs on that window and uses nothing of the screen. The context is not rolled back here.
void SceneSettingsViewController::leaveReplaced() {
    m_links.model.sceneScettingIsShow = false;
    // Over the app's window: the popover holding this screen goes now.
    QWidget* host = PopoverWidget::appWindowOf(this);
    leave();
    ReplacedProjectAlert::show(host, "its scenes", "while this scene's settings were open");
}

// A click need not take focus from the name field, so text still being typed is handed over first.
// The project check comes before saving, so nothing is saved once the project has been replaced.
void SceneSettingsViewController::saveButtonPressed() {
    if (m_name->hasFocus()) nameEdited();
    if (!m_links.model.ofOpenProject()) return leaveReplaced();
    m_links.model.saveSceneSettings();
    leave();
}

void SceneSettingsViewController::deleteButtonPressed() {
    m_delete->setStyleSheet("color: rgb(255, 0, 0)");
    m_alert =
        SceneAlerts::confirm(this, "Delete Scene", "Are you sure you want to delete this scene?",
                             "Ok", "Cancel", [this] {
                                 // Checked on confirmation rather than when the alert opens, since
                                 // the project may be replaced while the alert waits.
                                 if (!m_links.model.ofOpenProject()) return leaveReplaced();
                                 m_links.model.deleteScene();
                                 leave();
                             });
}

}  // namespace Plendra
