/*
 * Offers three actions on one fixture group as buttons and forwards each to an
 * EditFixtureGroupDelegate, closing the enclosing popover as part of every action. The delegate is
 * a plain pointer, checked for null but not for deletion, so it has to outlive this widget.
 */
#include "Patch/Views/EditFixtureGroupViewController.h"

#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

namespace {

QString text(const char* key) { return QString::fromStdString(lookUpText(key)); }

}  // namespace

EditFixtureGroupViewController::EditFixtureGroupViewController(
    EditFixtureGroupDelegate* editFixtureGroupDelegate, QWidget* parent)
    : QWidget(parent), editFixtureGroupDelegate(editFixtureGroupDelegate) {
    setObjectName(QStringLiteral("EditFixtureGroupViewController"));
    // A child widget does not paint its palette's window colour by itself; without this the white
    // set below would not show.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* column = new QVBoxLayout(this);
    auto button = [&](const char* title, const char* name) {
        auto* b = new QPushButton(text(title), this);
        b->setObjectName(QString::fromLatin1(name));
        column->addWidget(b);
        return b;
    };
    editNameButton = button("Edit Name", "editNameButton");
    updateGroupButton = button("Update Group", "updateGroupButton");
    deleteGroupButton = button("Delete Group", "deleteGroupButton");
    connect(editNameButton, &QPushButton::clicked, this,
            &EditFixtureGroupViewController::editGroupNameSelected);
    connect(updateGroupButton, &QPushButton::clicked, this,
            &EditFixtureGroupViewController::updateGroupSelected);
    connect(deleteGroupButton, &QPushButton::clicked, this,
            &EditFixtureGroupViewController::deleteGroupSelected);
}

void EditFixtureGroupViewController::close() {
    if (auto* popover = qobject_cast<PopoverWidget*>(parentWidget()))
        popover->close();
    else
        QWidget::close();
}

void EditFixtureGroupViewController::editGroupNameSelected() {
    // Read before close(), so the rename question needs nothing from this widget once its popover
    // is closing.
    EditFixtureGroupDelegate* delegate = editFixtureGroupDelegate;
    close();
    if (delegate) delegate->showRenameGroupAlert();
}

void EditFixtureGroupViewController::updateGroupSelected() {
    if (editFixtureGroupDelegate) editFixtureGroupDelegate->updateCurrentGroup();
    close();
}

// The delegate acts while the popover is still open. FixtureGroupViewController rebuilds its group
// buttons in this call, which leaves the popover alone because its parent is the bar and not a
// button.
void EditFixtureGroupViewController::deleteGroupSelected() {
    if (editFixtureGroupDelegate) editFixtureGroupDelegate->deleteCurrentGroup();
    close();
}

}  // namespace Plendra
