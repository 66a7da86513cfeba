#pragma once

#include <QListView>
#include <QStringListModel>
#include <QWidget>
#include <functional>
#include <string>

#include "Ground/Required.h"
#include "Patch/AddFixtureViewModel.h"

namespace Plendra {

// The options of one add-fixture setting; a tap stores the option and goes back to the
// add screen. While it lists fixture types, custom types no fixture uses can be deleted
// (context menu "Delete" or the Delete key) with their library file.
class SelectFixturePropertiesTableViewController : public QWidget {
    Q_OBJECT
public:
    // Both given (nullptr: nothing is deleted).
    struct Library {
        // Removes the type's file from the fixture-library folder only; false when refused.
        Required<std::function<bool(const std::string& type)>> deleteFile;
        Required<std::function<bool(const std::string& type)>> isUsed;
    };
    // The custom kind goes straight on to `openCustomFixtureEditor` (nullptr: back only).
    SelectFixturePropertiesTableViewController(AddFixtureViewModel& model, Library library,
                                               std::function<void()> openCustomFixtureEditor,
                                               QWidget* parent = nullptr);

    QListView* customFixturesTableView;
    QStringListModel* options;

    void choose(int row);
    // False, keeping the row, for a default or used type or any other list.
    bool deleteFixtureType(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void goBack();
    AddFixtureViewModel& m_model;
    Library m_library;
    std::function<void()> m_openCustomFixtureEditor;
    bool m_customShortcutDone = false;
};

}  // namespace Plendra
