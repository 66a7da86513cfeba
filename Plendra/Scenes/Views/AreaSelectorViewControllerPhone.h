#pragma once

#include "Scenes/Views/AreaSelectorViewController.h"

namespace Plendra {

// The area list as the phone's popover: sized to its rows, closed by a choice,
// with an action sheet in place of the edit popover.
class AreaSelectorViewControllerPhone : public AreaSelectorViewController {
    Q_OBJECT
public:
    explicit AreaSelectorViewControllerPhone(Links links, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    void selectAreaRow(int row) override;
    void editArea(int row) override;
    void addArea() override;
    void showEditAreaActions();
    // The list, and the popover it sits in, take the height of its rows, up to the rows
    // it shows.
    void updatePreferredContentSize();
    QMenu* editActions() const { return m_sheet; }

protected:
    AreaSelectorCell* makeCell() override;
    void showEvent(QShowEvent* event) override;

private:
    // Closes the popover the list sits in (the list itself when it sits in none).
    void dismiss();
    QPointer<QMenu> m_sheet;
};

}  // namespace Plendra
