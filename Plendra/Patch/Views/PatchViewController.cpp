/*
 * Lets the user patch fixtures on a grid of channels and leave with the changes stored or
 * discarded. Taps, clearing and popover choices go to PatchViewModel, which answers through three
 * callbacks that refresh the grid and titles, the clear button and the warning. Both layouts share
 * one constructor, which differs in cell side, bars, names and return segue. Back asks first and
 * then stores or discards; Save stores at once.
 */
#include "Patch/Views/PatchViewController.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "Patch/Views/PatchCellDelegate.h"
#include "Patch/Views/PatchGridModel.h"
#include "Presentation/Views/Presenter.h"

namespace Plendra {

namespace {

QString text(const char* key) { return QString::fromStdString(localizedText(key)); }

// A question with no cancel among its answers: Escape would pick "No" for it and throw the
// patching away, so the key does nothing there.
class NoEscape : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows the key press before the watched box handles it; all other events
    // take their normal way.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return true;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

PatchViewController::PatchViewController(ProjectManager& manager,
                                         PatchViewModel::Neighbours neighbours,
                                         Presenter* presenter, Leave leave, QWidget* parent)
    : PatchViewController(Layout::Tablet, manager, std::move(neighbours), presenter,
                          std::move(leave), parent) {}

PatchViewController::PatchViewController(Layout layout, ProjectManager& manager,
                                         PatchViewModel::Neighbours neighbours,
                                         Presenter* presenter, Leave leave, QWidget* parent)
    : QWidget(parent),
      m_model(
          manager, std::move(neighbours),
          {
              .reloadGrid =
                  [this] {
                      // Titles follow the model along with the cells. The full viewport repaint
                      // also covers the bar that a selected cell draws outside its own square.
                      refreshTitles();
                      gridModel->reload();
                      patchCollectionView->viewport()->update();
                  },
              .showClearPatchButton = [this](bool shown) { clearPatchButton->setVisible(shown); },
              .showWarning =
                  [this](const std::string& warning) {
                      warningLabel->setText(QString::fromStdString(warning));
                      // An empty warning hides the label, so the model clears an old message by
                      // sending an empty string.
                      warningLabel->setVisible(!warning.empty());
                  },
          }),
      m_presenter(presenter ? presenter : new Presenter(nullptr, this)),
      m_leave(std::move(leave)),
      m_side(layout == Layout::Phone ? 35 : 40),
      m_backSegue(layout == Layout::Phone ? QStringLiteral("BackToFixtureEditSegue")
                                          : QStringLiteral("BackToFixtureProperty")),
      m_layout(layout) {
    setObjectName(layout == Layout::Phone ? QStringLiteral("PatchViewControllerPhone")
                                          : QStringLiteral("PatchViewController"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto named = [this](const QString& title, const char* name) {
        auto* b = new QPushButton(title, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    backButton = named(text("Back"), "backButton");
    if (layout == Layout::Phone) backButton->setFont(QFont(QStringLiteral("HelveticaNeue"), 17));
    backButton->setFlat(layout == Layout::Phone);
    patchTypeButton = named({}, "patchTypeButton");
    universeButton = named({}, "universeButton");
    clearPatchButton = named(text("Clear Patch"), "clearPatchButton");
    // Hidden before load() runs further down, so that whatever the model then asks for has the
    // last word.
    clearPatchButton->setVisible(false);
    saveButton = named(text("Save"), "saveButton");
    saveButton->setFlat(layout == Layout::Phone);
    warningLabel = new QLabel(this);
    warningLabel->setObjectName(QStringLiteral("warningLabel"));
    warningLabel->setStyleSheet(QStringLiteral("color: red"));  // as the add screen's
    warningLabel->setWordWrap(true);
    warningLabel->setVisible(false);

    patchCollectionView = new QListView(this);
    patchCollectionView->setObjectName(QStringLiteral("patchCollectionView"));
    patchCollectionView->setViewMode(QListView::IconMode);
    patchCollectionView->setMovement(QListView::Static);
    patchCollectionView->setResizeMode(QListView::Adjust);
    patchCollectionView->setUniformItemSizes(true);
    // Selected channels are part of the model's cell state and painted by the delegate; the view's
    // own selection would be a second, conflicting one.
    patchCollectionView->setSelectionMode(QAbstractItemView::NoSelection);
    patchCollectionView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    patchCollectionView->setFrameShape(QFrame::NoFrame);
    // One point between cells.
    patchCollectionView->setGridSize(QSize(m_side + 1, m_side + 1));
    // The delegate gets the side without the gap: on the tablet it paints 40 in a step of 41, on
    // the phone 35 in 36. The view does not take ownership of a delegate, hence the parent.
    patchCollectionView->setItemDelegate(new PatchCellDelegate(m_side, patchCollectionView));
    gridModel = new PatchGridModel(m_model, this);
    patchCollectionView->setModel(gridModel);

    // The tablet has one bar; the phone's navigation bar holds only Back and Save.
    auto* bar = new QHBoxLayout;
    // On the tablet both names mean the same layout, giving Back, stretch, the three controls,
    // stretch, Save in one row. On the phone the controls form a second row.
    auto* controls = layout == Layout::Phone ? new QHBoxLayout : bar;
    bar->addWidget(backButton);
    bar->addStretch(1);
    controls->addWidget(patchTypeButton);
    controls->addWidget(universeButton);
    controls->addWidget(clearPatchButton);
    if (controls == bar) bar->addStretch(1);
    bar->addWidget(saveButton);
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    // Added only when it is a separate row, since the bar is already in the column.
    if (controls != bar) column->addLayout(controls);
    column->addWidget(warningLabel);
    column->addWidget(patchCollectionView, 1);

    connect(backButton, &QPushButton::clicked, this, &PatchViewController::dismissPatching);
    connect(saveButton, &QPushButton::clicked, this,
            &PatchViewController::dismissAndStoreAddresses);
    connect(patchTypeButton, &QPushButton::clicked, this, &PatchViewController::openPatchSelection);
    connect(universeButton, &QPushButton::clicked, this,
            &PatchViewController::openUniverseSelection);
    connect(clearPatchButton, &QPushButton::clicked, this, &PatchViewController::clearPatchPressed);
    connect(patchCollectionView, &QListView::clicked, this,
            [this](const QModelIndex& index) { m_model.tapRow(index.row()); });

    // Kept to the end because the model's callbacks use the buttons, the label, the view and the
    // grid model, all created above.
    m_model.load();
    refreshTitles();
}

PatchViewController::~PatchViewController() = default;

void PatchViewController::refreshTitles() {
    // The patch type title is a key to be localized; the universe title is shown as the model
    // gives it.
    patchTypeButton->setText(QString::fromStdString(localizedText(m_model.patchTypeTitle())));
    universeButton->setText(QString::fromStdString(m_model.universeTitle()));
}

void PatchViewController::openPatchSelection() {
    // The position is the button's bottom left corner in its own coordinates. The choice comes
    // back through patchTypeSelected().
    m_presenter->perform(QStringLiteral("PatchSelectionSegue"), patchTypeButton,
                         patchTypeButton->rect().bottomLeft());
}

void PatchViewController::openUniverseSelection() {
    m_presenter->perform(QStringLiteral("UniverseSelectionSegue"), universeButton,
                         universeButton->rect().bottomLeft());
}

void PatchViewController::clearPatchPressed() { m_model.clearPatch(); }

void PatchViewController::storeNewAddresses() { m_model.storeNewAddresses(); }

// The segue name matters only to the leave callback; without one the presenter unwinds and the
// name is dropped.
void PatchViewController::leaveScreen(const QString& segue) {
    if (m_leave)
        m_leave(segue);
    else
        m_presenter->unwind();
}

// Returns while the question is still open, because open() does not block; storing or discarding
// happens later in the buttonClicked handler.
void PatchViewController::dismissPatching() {
    auto* box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(text("Save Changes"));
    box->setText(text("Save Changes"));
    box->setInformativeText(text("Do you want to save the patching changes?"));
    auto* yes = box->addButton(text("Yes"), QMessageBox::AcceptRole);
    box->addButton(text("No"), QMessageBox::RejectRole);
    connect(box, &QMessageBox::buttonClicked, this, [this, yes](QAbstractButton* clicked) {
        if (clicked == yes) {
            storeNewAddresses();
            leaveScreen(m_backSegue);
        } else {
            // The model is used after leaving, so the screen has to survive the leave callback. In
            // the Yes branch nothing follows it.
            leaveScreen(m_backSegue);
            m_model.discardChanges();
        }
    });
    box->installEventFilter(new NoEscape(box));
    // A QPointer, so lastAlert() gives null again once the box has closed and deleted itself.
    m_lastAlert = box;
    box->open();
}

void PatchViewController::dismissAndStoreAddresses() {
    // Stored before leaving, so a leave that takes the screen away loses nothing.
    storeNewAddresses();
    // On the phone Save passes an empty name, while Back there passes BackToFixtureEditSegue; on
    // the tablet both pass BackToFixtureProperty.
    leaveScreen(m_layout == Layout::Phone ? QString() : m_backSegue);
}

}  // namespace Plendra
