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
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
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
    StoreAlerts::show(target.parent, StoreAlerts::text("Delete Project"),
                      StoreAlerts::text("Are you sure you want to delete this project?"),
                      {{"Delete", QMessageBox::AcceptRole,
                        [target] { target.list->deleteProject(target.project); }},
                       {"Keep", QMessageBox::RejectRole, {}}});
}

void DeleteProjectViewController::showDuplicateAlert(const Target& target) {
    if (!target.parent) return;
    StoreAlerts::show(target.parent, StoreAlerts::text("Duplicate Project"),
                      StoreAlerts::text("Are you sure you want to duplicate this project?"),
                      {{"Duplicate", QMessageBox::AcceptRole,
                        [target] { target.list->duplicateProject(target.project); }},
                       {"Cancel", QMessageBox::RejectRole, {}}});
}

void DeleteProjectViewController::showEditNameAlert(const Target& target) {
    if (!target.parent) return;
    const QString current = QString::fromStdString(target.list->currentName(target.project));
    StoreAlerts::askText(
        target.parent, "Edit Name", "Enter the custom name of the project", current, "Edit",
        [target](const QString& text) {
            if (!target.parent) return;
            const auto check = target.list->renameProject(target.project, text.toStdString());
            auto again = [target] { showEditNameAlert(target); };
            if (check == ProjectListViewModel::NameCheck::Empty)
                StoreAlerts::show(target.parent, StoreAlerts::text("Please enter a project name!"),
                                  {}, {{"Ok", QMessageBox::AcceptRole, again}});
            else if (check == ProjectListViewModel::NameCheck::Exists)
                StoreAlerts::show(target.parent, StoreAlerts::text("Project Name"),
                                  StoreAlerts::text("Project name already exists!"),
                                  {{"Ok", QMessageBox::AcceptRole, again}});
        });
}

}  // namespace Plendra
