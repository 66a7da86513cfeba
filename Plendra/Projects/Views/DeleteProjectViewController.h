#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "Store/ProjectListViewModel.h"

namespace Plendra {

// The options popover of one card: delete, rename or duplicate the project.
// Each button closes the popover and asks in an alert on `alertParent`; the
// alerts act on the project taken when the popover opened, through values of
// their own, so they outlive the popover.
class DeleteProjectViewController : public QWidget {
    Q_OBJECT
public:
    // `dismiss` closes the popover (whoever shows it gives it).
    DeleteProjectViewController(ProjectListViewModel& list, int64_t deleteProjectIndex,
                                QWidget* alertParent, std::function<void()> dismiss,
                                QWidget* parent = nullptr);

    QPushButton* deleteProjectButton;
    QPushButton* editProjectButton;
    QPushButton* duplicateProjectButton;
    int64_t deleteProjectIndex = 0;
    TessaroProject* project() const { return m_target.project; }

    struct Target {
        ProjectListViewModel* list = nullptr;
        TessaroProject* project = nullptr;
        QPointer<QWidget> parent;
    };
    static void showDeleteAlert(const Target& target);
    static void showDuplicateAlert(const Target& target);
    static void showEditNameAlert(const Target& target);
    // What the alerts' confirmations do.
    static void deleteSelectedProject(const Target& target);
    static void duplicateSelectedProject(const Target& target);
    // A refused name is told and the rename dialogue opens again.
    static void renameSelectedProject(const Target& target, const QString& name);
    static void showEditNameError(const Target& target, const QString& title,
                                  const QString& message);

private:
    void close();
    Target m_target;
    const std::function<void()> m_dismiss;
};

}  // namespace Plendra
