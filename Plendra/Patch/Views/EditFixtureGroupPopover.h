#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace Plendra {

class FixtureGroupBar;

// The small popover of one group: rename, update from the selection, delete.
class EditFixtureGroupPopover : public QWidget {
    Q_OBJECT
public:
    explicit EditFixtureGroupPopover(FixtureGroupBar* bar, QWidget* parent = nullptr);
    QPushButton *editNameButton, *updateGroupButton, *deleteGroupButton;
    void editGroupNameSelected();
    void updateGroupSelected();
    void deleteGroupSelected();

private:
    void close();
    QPointer<FixtureGroupBar> m_bar;
};

}  // namespace Plendra
