#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <functional>
#include <memory>

#include "Patch/AddFixtureViewModel.h"
#include "Patch/Views/SelectFixturePropertiesTableViewController.h"
#include "Presentation/Views/DelegatePointer.h"
#include "Selection/FixtureDelegate.h"

namespace Plendra {

class AddFixtureRowsModel;
class NavigationStack;

// The settings of the fixtures about to be added, and Add or Cancel. It keeps no
// settings of its own: the shared add-fixture model holds them. Inside a navigation
// stack it pushes the option list of a tapped row.
class AddFixtureTableViewController : public QWidget, private AddFixtureViewModel::Listener {
    Q_OBJECT
public:
    // What the canvas does around an add, every member given (nullptr: nothing).
    struct Canvas {
        // Snap grid, zoom to fit and the line the new fixtures go on.
        Required<std::function<void()>> prepareAdd;
        // After the fixtures exist, also when this screen has gone.
        Required<std::function<void()>> finishedAdding;
        Required<std::function<void()>> openCustomFixtureEditor;
    };
    // `rows`: 3, or 4 for matrices.
    AddFixtureTableViewController(AddFixtureViewModel& model, Canvas canvas,
                                  SelectFixturePropertiesTableViewController::Library library,
                                  int rows, QWidget* parent = nullptr);
    ~AddFixtureTableViewController() override;

    // The canvas the fixtures are added to; kept, not called.
    DelegatePointer<FixtureDelegate> fixtureDelegate;
    // The kind being added ("Add Color Fixture" ...), above the rows.
    QLabel* titleLabel;
    void setTitle(const QString& title) { titleLabel->setText(title); }
    QTableView* addFixtureTableView;
    AddFixtureRowsModel* rows;
    QLabel* warningLabel;
    QPushButton* addButton;
    QPushButton* cancelButton;
    QPointer<SelectFixturePropertiesTableViewController> optionList;

    // A tap on option row `row`; the blank area below reacts to nothing.
    void tapRow(int row);
    void addFixturesPressed();
    // The finished handler of an add started now; the add ends when the model drops it.
    std::function<void()> finishedAddingFixtures();
    void cancelAddingFixture();
    // Its navigation stack, shown as a popover of 400 by 330 points.
    static NavigationStack* inNavigationStack(AddFixtureTableViewController* screen);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reloadFixtureTable() override;
    void selectionMade() override;
    void updateWarning(const std::string& text) override;
    void showAlert(const std::string& message) override;
    void appeared();
    void showWarning();
    bool stayForTheStore();
    void pushOptionList();
    void closeScreen();

    AddFixtureViewModel& m_model;
    Canvas m_canvas;
    SelectFixturePropertiesTableViewController::Library m_library;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    // The add started last, while the model holds its finished handler.
    std::weak_ptr<void> m_pendingAdd;
    // Out of its closed popover, waiting for its add's new type file to be stored.
    bool m_stayed = false;
    ListenerSlot<AddFixtureViewModel::Listener>::Registration m_modelLink;
};

}  // namespace Plendra
