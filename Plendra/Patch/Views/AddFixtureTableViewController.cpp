#include "Patch/Views/AddFixtureTableViewController.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "Patch/Views/AddFixtureRowsModel.h"
#include "Presentation/Views/AlertHelper.h"
#include "Presentation/Views/PopoverClose.h"
#include "Presentation/Views/Presenter.h"

namespace Plendra {

AddFixtureTableViewController::AddFixtureTableViewController(
    AddFixtureViewModel& model, Canvas canvas,
    SelectFixturePropertiesTableViewController::Library library, int rowCount, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_canvas(std::move(canvas)),
      m_library(std::move(library)),
      m_modelLink(model.attach(*this)) {
    setObjectName(QStringLiteral("AddFixtureTableViewController"));
    // 360 wide: with the popover's margins it fits the phone's 390-point window.
    setMinimumSize(360, 330);
    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    titleLabel->setAlignment(Qt::AlignCenter);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    rows = new AddFixtureRowsModel(m_model, rowCount, this);
    addFixtureTableView = new QTableView(this);
    addFixtureTableView->setObjectName(QStringLiteral("addFixtureTableView"));
    addFixtureTableView->setModel(rows);
    addFixtureTableView->horizontalHeader()->hide();
    addFixtureTableView->verticalHeader()->hide();
    addFixtureTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    addFixtureTableView->verticalHeader()->setDefaultSectionSize(int(m_model.rowHeight));
    addFixtureTableView->setSelectionMode(QAbstractItemView::NoSelection);
    addFixtureTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    addFixtureTableView->setShowGrid(false);
    warningLabel = new QLabel(this);
    warningLabel->setObjectName(QStringLiteral("warningLabel"));
    warningLabel->setStyleSheet(QStringLiteral("color: red"));
    addButton = new QPushButton(QString::fromStdString(localizedText("Add")), this);
    addButton->setObjectName(QStringLiteral("addButton"));
    cancelButton = new QPushButton(QString::fromStdString(localizedText("Cancel")), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancelButton);
    buttons->addStretch(1);
    buttons->addWidget(addButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(titleLabel);
    column->addWidget(addFixtureTableView, 1);
    column->addWidget(warningLabel);
    column->addLayout(buttons);

    connect(addFixtureTableView, &QTableView::clicked, this,
            [this](const QModelIndex& index) { tapRow(index.row()); });
    connect(addButton, &QPushButton::clicked, this,
            &AddFixtureTableViewController::addFixturesPressed);
    connect(cancelButton, &QPushButton::clicked, this,
            &AddFixtureTableViewController::cancelAddingFixture);
}

AddFixtureTableViewController::~AddFixtureTableViewController() = default;

void AddFixtureTableViewController::reloadFixtureTable() {
    rows->reload();
    showWarning();
}

void AddFixtureTableViewController::showWarning() {
    // A type whose library file could not be read is said first: it cannot be added at all.
    const std::string library = m_model.libraryWarning();
    if (auto* shown = m_model.listener())
        shown->updateWarning(library.empty() ? m_model.warning : library);
}

void AddFixtureTableViewController::selectionMade() { pushOptionList(); }

void AddFixtureTableViewController::updateWarning(const std::string& text) {
    warningLabel->setText(QString::fromStdString(text));
}

void AddFixtureTableViewController::showAlert(const std::string& message) {
    // Over the app's window: the popover of this screen has gone, and the screen goes with it.
    AlertHelper::show(PopoverWidget::appWindowOf(this),
                      QString::fromStdString(localizedText("Warning")),
                      QString::fromStdString(message), QString::fromStdString(localizedText("Ok")));
}

void AddFixtureTableViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    appeared();
}

void AddFixtureTableViewController::appeared() {
    m_model.warning =
        m_model.checkPatchSpace()
            ? std::string()
            : lookUpText("Insufficient continous space for fixtures",
                         "There is no dmx address space to patch this amount of channels");
    showWarning();
    rows->reload();
    if (m_model.addFixtureType == AddFixtureType::CUSTOM && !optionList) {
        m_model.fixtureSelectionIndex = 1;
        m_model.selectProperty();
    }
}

void AddFixtureTableViewController::tapRow(int row) {
    if (row < 0 || row >= rows->rowCount()) return;
    m_model.fixtureSelectionIndex = row;
    m_model.selectProperty();
}

void AddFixtureTableViewController::pushOptionList() {
    // Only a matrix has a height row, so only other kinds start it again from 1 (a string
    // assigned whole: gcc 12 at -O3 takes a literal copied in place for an overlap).
    if (m_model.addFixtureType != AddFixtureType::MATRIX) m_model.currentHeight = std::string("1");
    auto* list = new SelectFixturePropertiesTableViewController(m_model, m_library,
                                                                m_canvas.openCustomFixtureEditor);
    optionList = list;
    if (auto* stack = qobject_cast<NavigationStack*>(parentWidget()))
        stack->push(list);
    else
        list->show();
}

void AddFixtureTableViewController::addFixturesPressed() {
    if (m_canvas.prepareAdd) m_canvas.prepareAdd();
    if (m_model.currentFixtureType.empty()) {
        auto hold = holdPopoverOpen(this);
        auto* alert = AlertHelper::show(
            this, QString::fromStdString(localizedText("No channels")),
            QString::fromStdString(localizedText("A fixture must have channels to be created! "
                                                 "Please choose a type or create a custom "
                                                 "fixture")),
            QString::fromStdString(localizedText("Ok")));
        releasePopoverWith(hold, alert, this);
        // Kept up, the popup would take the alert's clicks and keys.
        stepAsideUnder(this, alert);
        return;
    }
    std::weak_ptr<int> alive = m_alive;
    m_model.startAddingFixtures(finishedAddingFixtures());
    if (!alive.lock()) return;
    // The model still holds the handler while a new type's file is stored and loaded.
    if (!m_pendingAdd.expired() && stayForTheStore()) return;
    closeScreen();
}

bool AddFixtureTableViewController::stayForTheStore() {
    // The popover closes as after any add; this screen leaves it, hidden in the app's window,
    // so that a failed store is still told. It goes when the add ends.
    PopoverWidget* popover = enclosingPopover(this);
    if (!popover) return false;  // shown alone, closing only hides it
    popover->close();
    if (popover->isVisible()) return true;  // kept open, and this screen in it
    // Its deletion waits for the event loop: this screen leaves it before.
    m_stayed = true;
    setParent(PopoverWidget::appWindowOf(popover->parentWidget()));
    return true;
}

std::function<void()> AddFixtureTableViewController::finishedAddingFixtures() {
    // Dropped by the model when the add ends (run, failed or replaced by a later add).
    std::shared_ptr<void> pending(nullptr,
                                  [screen = QPointer<AddFixtureTableViewController>(this)](void*) {
                                      if (screen && screen->m_stayed) screen->deleteLater();
                                  });
    m_pendingAdd = pending;
    // The shared models are reached directly when this screen has gone (a new type's file
    // loads first).
    return [this, alive = std::weak_ptr<int>(m_alive), model = &m_model,
            finished = m_canvas.finishedAdding, pending] {
        if (alive.lock()) closeScreen();
        model->addLoadedFYX = false;
        if (finished) finished();
    };
}

void AddFixtureTableViewController::cancelAddingFixture() { closeScreen(); }

void AddFixtureTableViewController::closeScreen() { closeEnclosingPopover(this); }

NavigationStack* AddFixtureTableViewController::inNavigationStack(
    AddFixtureTableViewController* screen) {
    auto* stack = new NavigationStack;
    stack->setObjectName(QStringLiteral("AddFixtureNavigation"));
    stack->setMinimumSize(360, 330);
    stack->push(screen);
    return stack;
}

}  // namespace Plendra
