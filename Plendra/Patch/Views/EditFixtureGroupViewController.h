#pragma once

#include <QPushButton>
#include <QWidget>

#include "Patch/EditFixtureGroupDelegate.h"

namespace Plendra {

// The small popover of one group: rename, update from the selection, delete.
class EditFixtureGroupViewController : public QWidget {
    Q_OBJECT
public:
    // The bar that opens it parents its popover, so the delegate outlives it.
    explicit EditFixtureGroupViewController(EditFixtureGroupDelegate* editFixtureGroupDelegate,
                                            QWidget* parent = nullptr);
    EditFixtureGroupDelegate* const editFixtureGroupDelegate;
    QPushButton *editNameButton, *updateGroupButton, *deleteGroupButton;
    void editGroupNameSelected();
    void updateGroupSelected();
    void deleteGroupSelected();

private:
    void close();
};

}  // namespace Plendra
