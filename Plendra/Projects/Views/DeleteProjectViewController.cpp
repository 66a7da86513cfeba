/*
 * Offers three buttons, which dismiss the popover and then ask through StoreAlerts. The alert
 * callbacks hold a Target by value and call static functions, so they need nothing from the
 * popover object. Renaming can go round in a loop: a refused name leads to an error whose button
 * opens the name prompt again. Target keeps its parent in a QPointer, and the functions that show
 * an alert return early when that widget is gone.
 */
#include "Projects/Views/DeleteProjectViewController.h"

#include <QVBoxLayout>

#include "Projects/Views/StoreAlerts.h"

namespace Plendra {

DeleteProjectViewController::DeleteProjectViewController(ProjectListViewModel& list, int64_t index,
                                                         QWidget* alertParent,
                                                         std::function<void()> dismiss,
                                                         QWidget* parent)
    : QWidget(parent), deleteProjectIndex(index), m_dismiss(std::move(dismiss)) {
    setObjectName(QStringLiteral("DeleteProjectViewController"));
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // white set below would not show.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // A negative index is caught before the cast, because -1 would turn into a huge size_t. The
    // project is then null.
    m_target = {&list, index >= 0 ? list.projectAt(size_t(index)) : nullptr, alertParent};
    auto* layout = new QVBoxLayout(this);
    deleteProjectButton = new QPushButton(StoreAlerts::text("Delete Project"), this);
    editProjectButton = new QPushButton(StoreAlerts::text("Edit Name"), this);
    duplicateProjectButton = new QPushButton(StoreAlerts::text("Duplicate Project"), this);
    for (auto* b : {deleteProjectButton, editProjectButton, duplicateProjectButton}) {
        b->setFlat(true);
        layout->addWidget(b);
    }
    deleteProjectButton->setObjectName(QStringLiteral("deleteProjectButton"));
    editProjectButton->setObjectName(QStringLiteral("editProjectButton"));
    duplicateProjectButton->setObjectName(QStringLiteral("duplicateProjectButton"));
    connect(deleteProjectButton, &QPushButton::clicked, this, [this] {
        // Copied before close, so that the alert does not depend on the popover or its m_target
        // surviving the dismissal. The other two buttons keep the same order.
        const Target target = m_target;
        close();
        showDeleteAlert(target);
    });
    connect(editProjectButton, &QPushButton::clicked, this, [this] {
        const Target target = m_target;
        close();
        showEditNameAlert(target);
    });
    connect(duplicateProjectButton, &QPushButton::clicked, this, [this] {
        const Target target = m_target;
        close();
        showDuplicateAlert(target);
    });
}

void DeleteProjectViewController::close() {
    if (m_dismiss) m_dismiss();
}

void DeleteProjectViewController::showDeleteAlert(const Target& target) {
    if (!target.parent) return;
    // Target is captured by value because the answer can come after this function has returned.
    // Keep has an empty callback, so choosing it leaves the project as it is.
    StoreAlerts::show(
        target.parent, StoreAlerts::text("Delete Project"),
        StoreAlerts::text("Are you sure you want to delete this project?"),
        {{"Delete", QMessageBox::AcceptRole, [target] { deleteSelectedProject(target); }},
         {"Keep", QMessageBox::RejectRole, {}}});
}

void DeleteProjectViewController::showDuplicateAlert(const Target& target) {
    if (!target.parent) return;
    StoreAlerts::show(
        target.parent, StoreAlerts::text("Duplicate Project"),
        StoreAlerts::text("Are you sure you want to duplicate this project?"),
        {{"Duplicate", QMessageBox::AcceptRole, [target] { duplicateSelectedProject(target); }},
         {"Cancel", QMessageBox::RejectRole, {}}});
}

void DeleteProjectViewController::showEditNameAlert(const Target& target) {
    if (!target.parent) return;
    // Read anew each time the prompt opens: after a refused name it starts from the project's
    // current name, not from the text that was refused.
    const QString current = QString::fromStdString(target.list->currentName(target.project));
    StoreAlerts::askText(target.parent, "Edit Name", "Enter the custom name of the project",
                         current, "Edit",
                         [target](const QString& text) { renameSelectedProject(target, text); });
}

void DeleteProjectViewController::deleteSelectedProject(const Target& target) {
    target.list->deleteProject(target.project);
}

void DeleteProjectViewController::duplicateSelectedProject(const Target& target) {
    target.list->duplicateProject(target.project);
}

// With the parent widget gone the rename is not attempted at all, whereas the delete and duplicate
// confirmations act without looking at the parent.
void DeleteProjectViewController::renameSelectedProject(const Target& target, const QString& name) {
    if (!target.parent) return;
    // Empty and Exists lead to a message and back to the prompt. Any other result ends the
    // dialogue without a message.
    const auto check = target.list->renameProject(target.project, name.toStdString());
    if (check == ProjectListViewModel::NameCheck::Empty)
        showEditNameError(target, StoreAlerts::text("Please enter a project name!"), {});
    else if (check == ProjectListViewModel::NameCheck::Exists)
        showEditNameError(target, StoreAlerts::text("Project Name"),
                          StoreAlerts::text("Project name already exists!"));
}

void DeleteProjectViewController::showEditNameError(const Target& target, const QString& title,
                                                    const QString& message) {
    if (!target.parent) return;
    // The single button carries the same target on, so the next attempt concerns the same project
    // and parent.
    StoreAlerts::show(target.parent, title, message,
                      {{"Ok", QMessageBox::AcceptRole, [target] { showEditNameAlert(target); }}});
}

}  // namespace Plendra
