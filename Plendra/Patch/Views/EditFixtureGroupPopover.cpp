/*
 * Offers three actions on one fixture group as buttons, hands each press to the bar and closes the
 * popover around itself. The bar is held by a QPointer, so a press after the bar has gone just
 * closes. Rename closes first and then asks the bar, while update and delete call the bar first
 * and close afterwards.
 */
#include "Patch/Views/EditFixtureGroupPopover.h"

#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "Patch/Views/FixtureGroupBar.h"
#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

namespace {

QString text(const char* key) { return QString::fromStdString(lookUpText(key)); }

}  // namespace

EditFixtureGroupPopover::EditFixtureGroupPopover(FixtureGroupBar* bar, QWidget* parent)
    : QWidget(parent), m_bar(bar) {
    setObjectName(QStringLiteral("EditFixtureGroupViewController"));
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
            &EditFixtureGroupPopover::editGroupNameSelected);
    connect(updateGroupButton, &QPushButton::clicked, this,
            &EditFixtureGroupPopover::updateGroupSelected);
    connect(deleteGroupButton, &QPushButton::clicked, this,
            &EditFixtureGroupPopover::deleteGroupSelected);
}

// When the direct parent is a PopoverWidget, that host is what has to close; without one the
// widget stands alone and closes itself.
void EditFixtureGroupPopover::close() {
    if (auto* popover = qobject_cast<PopoverWidget*>(parentWidget()))
        popover->close();
    else
        QWidget::close();
}

void EditFixtureGroupPopover::editGroupNameSelected() {
    // Copied to the stack so that nothing is read from this widget after close(). The copy still
    // turns null if the bar goes too.
    QPointer<FixtureGroupBar> bar = m_bar;
    close();
    if (bar) bar->showRenameGroupAlert();
}

void EditFixtureGroupPopover::updateGroupSelected() {
    if (m_bar) m_bar->updateCurrentGroup();
    close();
}

void EditFixtureGroupPopover::deleteGroupSelected() {
    if (m_bar) m_bar->deleteCurrentGroup();
    close();
}

}  // namespace Plendra
