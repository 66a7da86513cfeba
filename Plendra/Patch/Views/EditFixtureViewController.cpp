/*
 * Shows the selected fixtures' properties in five fixed rows and sends edits back by two ways:
 * name, rotation and the pushed value lists work on the shared model, while shape and delete go to
 * the fixture delegate. Model notifications lead back to reloadRows(), which fills the rows afresh
 * from the model and the canvas functions. The third row holds three alternative controls, of
 * which the kind of the selection picks one. All child widgets must exist before the first
 * reloadRows(), since it uses them unchecked.
 */
#include "Patch/Views/EditFixtureViewController.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QVBoxLayout>

#include "Controls/Views/NameCell.h"
#include "Controls/Views/SegmentCell.h"
#include "Controls/Views/TessaroButton.h"
#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroSliderView.h"
#include "Ground/LocalizedTexts.h"
#include "Patch/SizeType.h"
#include "Patch/Views/ChangeFixturePropertyTableViewController.h"
#include "Patch/Views/DeleteFixturesAlert.h"
#include "Patch/Views/FixturePropertiesViewController.h"
#include "Patch/Views/MatrixArrangementRowsModel.h"
#include "Patch/Views/MatrixArrangementTableViewController.h"
#include "Presentation/Views/PopoverClose.h"
#include "Presentation/Views/Presenter.h"
#include "Stage/FixtureViewModel.h"

namespace Plendra {

namespace {

QString text(const char* key, const char* comment = "") {
    return QString::fromStdString(lookUpText(key, comment));
}

// A row that reports a press on any part of it.
class TappableRow : public QWidget {
public:
    TappableRow(std::function<void()> tapped, QWidget* parent)
        : QWidget(parent), m_tapped(std::move(tapped)) {}
    // A row that opens a list: Tab reaches it, and Space or Return presses it as a click.
    void takeKeys() { setFocusPolicy(Qt::TabFocus); }

protected:
    // Releasing outside the row cancels the press, as with a button.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint()) && m_tapped) m_tapped();
    }
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        // The focus policy doubles as the switch for key handling: a row on which takeKeys() was
        // not called passes these keys on to QWidget.
        if (focusPolicy() != Qt::NoFocus &&
            (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Auto-repeats are swallowed without acting, so holding Return does not push the same
            // list again and again.
            if (!event->isAutoRepeat() && m_tapped) m_tapped();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent*) override {
        if (!hasFocus()) return;
        QStylePainter painter(this);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }

private:
    std::function<void()> m_tapped;
};

}  // namespace

EditFixtureViewController::EditFixtureViewController(FixturePropertyViewModel& model, Canvas canvas,
                                                     Idiom idiom, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_canvas(std::move(canvas)),
      m_idiom(idiom),
      m_modelLink(model.attach(*this)) {
    setObjectName(QStringLiteral("EditFixtureViewController"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    auto row = [&](int section) {
        auto* w = new TappableRow([this, section] { tapSection(section); }, this);
        // Area and size open a list whatever the selection is. The other rows contain controls
        // that take the keyboard themselves.
        if (section == 0 || section == 3) w->takeKeys();
        w->setFixedHeight(rowHeight);
        column->addWidget(w);
        sections[size_t(section)] = w;
        return w;
    };
    auto labelled = [](QWidget* w, QLabel*& category, QLabel*& selection, const char* name) {
        auto* h = new QHBoxLayout(w);
        category = new QLabel(w);
        selection = new QLabel(w);
        selection->setObjectName(QString::fromLatin1(name));
        selection->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        h->addWidget(category);
        h->addWidget(selection, 1);
    };
    labelled(row(0), areaCategoryLabel, areaSelectionLabel, "areaSelectionLabel");
    areaCategoryLabel->setText(text("Area"));
    auto* nameRow = row(1);
    nameCell = new NameCell(nameRow);
    (new QVBoxLayout(nameRow))->addWidget(nameCell);
    nameCell->setContentsMargins(0, 0, 0, 0);
    nameCell->categoryLabel->setText(text("Name"));
    auto* segmentRow = row(2);
    segmentCell = new SegmentCell(segmentRow);
    (new QVBoxLayout(segmentRow))->addWidget(segmentCell);
    // The cell's own control is swapped for one with the two shape titles. The old one lives until
    // the event loop runs again, but the pointer is replaced at once, so the connection below and
    // reloadRows() work with the new control.
    segmentCell->segmentControl->deleteLater();
    segmentCell->segmentControl =
        new TessaroSegmentedControl({text("Round"), text("Square")}, segmentCell);
    segmentCell->segmentControl->setMinimumSize(140, 30);
    segmentCell->layout()->addWidget(segmentCell->segmentControl);
    labelled(row(3), sizeCategoryLabel, sizeSelectionLabel, "sizeSelectionLabel");
    sizeCategoryLabel->setText(text("Size"));
    sizeSelectionLabel->setText(sizeSelectionLabel->text() + QStringLiteral(" ›"));
    auto* last = row(4);
    completeButton = new TessaroButton(last);
    completeButton->setObjectName(QStringLiteral("completeButton"));
    completeButton->setTessaroTitle(text("Delete Fixtures"));
    (new QVBoxLayout(last))->addWidget(completeButton);
    column->addStretch(1);
    // 360 wide: with the popover's margins it fits the phone's 390-point window.
    setMinimumSize(360, 5 * rowHeight + 20);

    connect(nameCell->nameTextField, &QLineEdit::editingFinished, this,
            &EditFixtureViewController::commitName);
    // The delegate is looked up at each change, so it may be set after construction or be missing,
    // in which case the change is dropped.
    connect(segmentCell->segmentControl, &TessaroSegmentedControl::valueChanged, this, [this] {
        if (auto* delegate = fixtureDelegate.get())
            delegate->shapeTypeChanged(segmentCell->segmentControl->selectedSegmentIndex(), 2);
    });
    segmentCell->rotationSliderView->delegate = this;
    connect(segmentCell->matrixArrangement, &QPushButton::clicked, this, [this] { tapSection(2); });
    connect(completeButton, &QPushButton::clicked, this,
            &EditFixtureViewController::showDeleteFixturesPopUp);

    // Has to be set before the first reloadRows(), which reads the arrangement code back out of
    // this name.
    matrixArrangementImage =
        QString::fromStdString(MatrixArrangements::imageName(m_model.matrixArrangement));
    reloadRows();
}

EditFixtureViewController::~EditFixtureViewController() {
    // The focused name field ends its editing as the children go, after this screen has gone.
    disconnect(nameCell->nameTextField, nullptr, this, nullptr);
}

void EditFixtureViewController::commitName() {
    // Cleared first so that hideEvent() does not commit the same name a second time after editing
    // has ended normally.
    nameCell->nameTextField->setModified(false);
    m_model.changeName(nameCell->nameTextField->text().toStdString());
}

void EditFixtureViewController::hideEvent(QHideEvent* event) {
    // A popover closed by a click outside it ends no editing: what was typed is kept all the
    // same.
    if (nameCell->nameTextField->isModified()) commitName();
    QWidget::hideEvent(event);
}

void EditFixtureViewController::updateMatrixImage(int64_t code) {
    // The name carries the code: 3 gives "matrix3", and reloadRows() skips the six letters of the
    // prefix to read 3 again. A changed prefix length would break that.
    matrixArrangementImage = QStringLiteral("matrix%1").arg(code);
    reloadRows();
}

void EditFixtureViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reloadRows();
}

// Pulls every value anew instead of tracking what changed, so it can run at construction, on each
// show and on model notifications alike.
void EditFixtureViewController::reloadRows() {
    areaSelectionLabel->setText(
        QString::fromStdString(m_canvas.areaName ? m_canvas.areaName() : lookUpText("Various")));
    // A name being typed is not overwritten. Setting the text also resets the field's modified
    // flag, so a refreshed name is not taken for user input in hideEvent().
    if (!nameCell->nameTextField->hasFocus())
        nameCell->nameTextField->setText(QString::fromStdString(m_model.selectedFixtureName));
    const auto& sizes = SizeTypes::shortNames();
    // The unsigned cast lets one comparison cover both ends: a negative size wraps to a huge
    // number, fails the test below and leaves the label blank.
    const auto size = size_t(m_model.selectedFixturesSize);
    sizeSelectionLabel->setText(size < sizes.size() ? QString::fromStdString(sizes[size])
                                                    : QString());

    auto& cell = *segmentCell;
    // The kind is optional. An empty one equals no type, so the shape control, the arrangement
    // button and the category label are all hidden.
    const auto kind = m_model.fixturesAreAllTheSame;
    cell.segmentControl->setVisible(kind == AddFixtureType::MONO);
    cell.matrixArrangement->setVisible(kind == AddFixtureType::MATRIX);
    cell.categoryLabel->setVisible(kind.has_value());
    if (kind == AddFixtureType::STRIP) {
        cell.rotationSliderView->show();
        cell.rotationSliderView->setValue(FixturePropertiesViewController::sliderPositionOfRotation(
            m_canvas.commonRotation ? m_canvas.commonRotation() : ""));
        cell.categoryLabel->setText(text("Rotation"));
    } else if (kind == AddFixtureType::MATRIX) {
        // Matrices of different arrangements show no picture rather than one of none of them.
        const auto shown =
            MatrixArrangements::fromStoredCode(matrixArrangementImage.mid(6).toInt());
        cell.matrixArrangement->setTessaroTitle(shown ? matrixArrangementImage : QString());
        cell.matrixArrangement->setIcon(
            shown ? QIcon(MatrixArrangementRowsModel::picture(*shown, QSize(60, 30))) : QIcon());
        cell.categoryLabel->setText(text("Arrangement"));
    } else if (kind == AddFixtureType::MONO) {
        const auto shared =
            m_canvas.sharedShapeSegment ? m_canvas.sharedShapeSegment() : std::optional<int>();
        // Segments count from 0, Round then Square, so -1 matches neither and stands for shapes
        // that differ.
        cell.segmentControl->setSelectedSegmentIndex(shared.value_or(-1));
        cell.categoryLabel->setText(text("Shape"));
    }
    if (kind != AddFixtureType::STRIP && kind.has_value()) cell.rotationSliderView->hide();
}

// Looks at the direct parent only. Outside a navigation stack the pushed screen is simply shown.
void EditFixtureViewController::push(QWidget* screen) {
    if (auto* stack = qobject_cast<NavigationStack*>(parentWidget()))
        stack->push(screen);
    else
        screen->show();
}

void EditFixtureViewController::tapSection(int section) {
    switch (section) {
        case 0:
            // Area and size push the same list class with the same model, so the property set here
            // is what tells the list which values to offer. It must be set before the list is
            // built.
            m_model.setChangingProperty(AddFixtureSelectionType::AREA);
            push(new ChangeFixturePropertyTableViewController(m_model));
            break;
        case 2:
            // Reached from a tap on the row and from the arrangement button. For other kinds the
            // row's own control does the work and a tap does nothing.
            if (m_model.fixturesAreAllTheSame == AddFixtureType::MATRIX)
                push(new MatrixArrangementTableViewController(m_model, m_idiom));
            break;
        case 3:
            m_model.setChangingProperty(AddFixtureSelectionType::SIZE);
            push(new ChangeFixturePropertyTableViewController(m_model));
            break;
        // The name and delete rows are handled by their own controls.
        default:
            break;
    }
}

// Turns the slider's value into degrees for the model; reloadRows() goes the other way when it
// places the slider.
void EditFixtureViewController::sliderMoved(double value) {
    m_model.changeRotation(FixturePropertiesViewController::degreesOfSliderValue(value));
}

void EditFixtureViewController::showDeleteFixturesPopUp() {
    // The hold is shared with the confirmation callback, which has to release it before it closes
    // the popover.
    auto hold = holdPopoverOpen(this);
    // `asked` is evaluated now, when the question opens, so the later answer is judged against the
    // project shown at this moment and not the one shown when "Ok" is pressed.
    m_alert =
        showDeleteFixturesAlert(this, [this, hold, asked = shownProjectOf(fixtureDelegate.get())] {
            hold->release();  // the screen closes right after
            if (auto* delegate = fixtureDelegate.get()) {
                // If the answer no longer counts, nothing is deleted and the mode stays, but the
                // screen still closes.
                if (delegate->answeredInTime(asked)) {
                    delegate->fixtureViewModel().deleteSelectedFixtures();
                    delegate->showSelectFixtureMode();
                }
            }
            close();
        });
    releasePopoverWith(hold, m_alert, this);
    // Kept up, the popup would take the question's clicks and keys.
    stepAsideUnder(this, m_alert);
}

void EditFixtureViewController::close() { closeEnclosingPopover(this); }

void EditFixtureViewController::dismissFixtureEdit() {
    // Copied out first, because closing may take this screen and its m_canvas away before the
    // function is called.
    const auto ensure = m_canvas.ensureCurrentArea;
    close();
    if (ensure) ensure();
}

NavigationStack* EditFixtureViewController::inNavigationStack(EditFixtureViewController* screen) {
    // Created without a parent, so the caller has to place it or delete it.
    auto* stack = new NavigationStack;
    stack->setObjectName(QStringLiteral("EditFixtureNavigation"));
    // Same minimum as the screen itself: 5 rows of 65 plus 20 make 345 high.
    stack->setMinimumSize(360, 5 * rowHeight + 20);
    stack->push(screen);
    return stack;
}

void EditFixtureViewController::sliderViewDidChangeValue(TessaroSliderView* view) {
    sliderMoved(view->value());
}

}  // namespace Plendra
