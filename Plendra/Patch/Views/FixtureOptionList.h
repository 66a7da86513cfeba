#pragma once

#include <QListView>
#include <QStringListModel>
#include <QWidget>
#include <functional>
#include <string>

#include "Patch/AddFixtureViewModel.h"

namespace Plendra {

// The options of one add-fixture setting; a tap stores the option and goes back to the
// add screen. While it lists fixture types, custom types no fixture uses can be deleted
// (context menu "Delete" or the Delete key) with their library file.
class FixtureOptionList : public QWidget {
    Q_OBJECT
public:
    struct Library {
        // Removes the type's file from the fixture-library folder only; false when refused.
        std::function<bool(const std::string& type)> deleteFile;
        std::function<bool(const std::string& type)> isUsed;
    };
    FixtureOptionList(AddFixtureViewModel& model, Library library, QWidget* parent = nullptr);

    QListView* customFixturesTableView;
    QStringListModel* options;
    // The custom kind goes straight on to the custom fixture editor.
    std::function<void()> openCustomFixtureEditor;

    void choose(int row);
    // False, keeping the row, for a default or used type or any other list.
    bool deleteFixtureType(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void goBack();
    AddFixtureViewModel& m_model;
    Library m_library;
    bool m_customShortcutDone = false;
};

}  // namespace Plendra
