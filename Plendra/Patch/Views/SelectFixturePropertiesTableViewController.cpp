/*
 * Lists the options of one setting and handles picking or deleting one. The constructor copies the
 * shared model's selectionData into a list model, so a row number is also an index into
 * selectionData; choose and deleteFixtureType both rely on that. A pick writes its index to the
 * model, applies it and leaves the screen. A deletion has to pass its checks and remove the file
 * before either list changes.
 */
#include "Patch/Views/SelectFixturePropertiesTableViewController.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QVBoxLayout>
#include <algorithm>

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/Presenter.h"
#include "Store/TessaroFileManager.h"

namespace Plendra {

SelectFixturePropertiesTableViewController::SelectFixturePropertiesTableViewController(
    AddFixtureViewModel& model, Library library, std::function<void()> openCustomFixtureEditor,
    QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_library(std::move(library)),
      m_openCustomFixtureEditor(std::move(openCustomFixtureEditor)) {
    setObjectName(QStringLiteral("SelectFixturePropertiesTableViewController"));
    setMinimumSize(360, 330);
    QStringList rows;
    for (const auto& s : m_model.selectionData) rows << QString::fromStdString(s);
    options = new QStringListModel(rows, this);
    customFixturesTableView = new QListView(this);
    customFixturesTableView->setObjectName(QStringLiteral("customFixturesTableView"));
    customFixturesTableView->setModel(options);
    customFixturesTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    customFixturesTableView->setUniformItemSizes(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(customFixturesTableView);
    connect(customFixturesTableView, &QListView::clicked, this,
            [this](const QModelIndex& index) { choose(index.row()); });
    auto* remove = new QAction(QString::fromStdString(localizedText("Delete")), this);
    remove->setShortcut(QKeySequence::Delete);
    // One row a press, as one swipe takes one: a key held down deletes no more.
    remove->setAutoRepeat(false);
    // The action is added to the list view below, so the key works only while the list or a child
    // of it has the focus.
    remove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(remove, &QAction::triggered, this, [this] {
        // Only a row the designer chose: the list makes its first row current as it takes
        // the focus, unselected.
        const QModelIndex current = customFixturesTableView->currentIndex();
        if (customFixturesTableView->selectionModel()->isSelected(current))
            deleteFixtureType(current.row());
    });
    // Only the type list offers deletion.
    if (m_model.currentFixtureSelectionType == AddFixtureSelectionType::FIXTURE_TYPE) {
        customFixturesTableView->setContextMenuPolicy(Qt::ActionsContextMenu);
        customFixturesTableView->addAction(remove);
    }
}

void SelectFixturePropertiesTableViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_customShortcutDone || m_model.addFixtureType != AddFixtureType::CUSTOM) return;
    // Set before the editor opens: addFixtureType is still CUSTOM during that call, so a show
    // event arriving then would open the editor a second time.
    m_customShortcutDone = true;
    if (m_openCustomFixtureEditor) m_openCustomFixtureEditor();
    m_model.addFixtureType = AddFixtureType::COLOUR;
    m_model.customFixture = true;
    m_model.reloadSelectionCells();
}

void SelectFixturePropertiesTableViewController::choose(int row) {
    if (row < 0 || row >= options->rowCount()) return;
    m_model.fixturePropertyIndex = row;
    m_model.applySelection();
    goBack();
}

// Refuses, in this order, another kind of list, a row outside selectionData, a default name, a
// used type and a failed file removal. Without isUsed the use check is skipped; without deleteFile
// nothing is deleted.
bool SelectFixturePropertiesTableViewController::deleteFixtureType(int row) {
    if (m_model.currentFixtureSelectionType != AddFixtureSelectionType::FIXTURE_TYPE) return false;
    if (row < 0 || size_t(row) >= m_model.selectionData.size()) return false;
    const std::string name = m_model.selectionData[size_t(row)];
    const auto& defaults = TessaroFileManager::defaultLibraryFileNames();
    if (std::find(defaults.begin(), defaults.end(), name) != defaults.end()) return false;
    if (m_library.isUsed && m_library.isUsed(name)) return false;
    if (!m_library.deleteFile || !m_library.deleteFile(name)) return false;
    // Both lists lose the same row: with A, B, C, deleting row 1 leaves C at 1 in each, so a later
    // choose(1) still means C.
    m_model.selectionData.erase(m_model.selectionData.begin() + row);
    options->removeRows(row, 1);
    return true;
}

void SelectFixturePropertiesTableViewController::goBack() {
    // Pops only while this view is on top, so a late tap cannot pop some other screen; outside a
    // NavigationStack nothing happens.
    if (auto* stack = qobject_cast<NavigationStack*>(parentWidget()); stack && stack->top() == this)
        stack->pop();
}

}  // namespace Plendra
