/*
 * Builds the form of the selected fixtures' properties and keeps it in step with the canvas and
 * the model. The canvas pushes a selection in through fillFromSelection; the model reports later
 * changes through the listener methods, which rewrite single rows. In the other direction, name,
 * area, size, number and rotation edits go to the model, while the shape buttons and the delete
 * alert act through fixtureDelegate. A value list or the slider is opened only after the model has
 * been told which property is changing. Editing the name also slides the canvas down for the
 * keyboard and back up when the name is entered.
 */
#include "Patch/Views/FixturePropertiesViewController.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMouseEvent>
#include <charconv>
#include <cmath>

#include "Controls/Views/AppPictures.h"
#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Ground/LocalizedTexts.h"
#include "Patch/AddFixtureViewModel.h"
#include "Patch/SizeType.h"
#include "Patch/Views/ChangeFixturePropertiesTableViewController.h"
#include "Patch/Views/DeleteFixturesAlert.h"
#include "Presentation/Views/PopoverClose.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/ViewTransition.h"
#include "Stage/FixtureViewModel.h"

namespace Plendra {

namespace {

QString text(const char* key, const char* comment = "") {
    return QString::fromStdString(lookUpText(key, comment));
}

// The keys that press a focused row, as they press a button.
bool opensRow(const QKeyEvent& key) {
    // A held key sends repeats, and counting them would open one popover after another.
    return !key.isAutoRepeat() && (key.key() == Qt::Key_Space || key.key() == Qt::Key_Return ||
                                   key.key() == Qt::Key_Enter);
}

}  // namespace

// Attaching to the model happens before the body runs, but the listener methods write to the
// labels created in the body, so none of them may be called until construction is done.
// m_modelLink is the last member declared and is therefore the first one destroyed.
FixturePropertiesViewController::FixturePropertiesViewController(FixturePropertyViewModel& model,
                                                                 Canvas canvas, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_canvas(std::move(canvas)),
      m_modelLink(model.attach(*this)) {
    setObjectName(QStringLiteral("FixturePropertiesViewController"));
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto button = [this](const QString& title, const char* name) {
        auto* b = new QPushButton(title, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    areaLabel = label("areaLabel");
    areaColorIndicator = label("areaColorIndicator");
    areaColorIndicator->setFixedSize(16, 16);
    sizeTypeLabel = label("sizeTypeLabel");
    numberOfFixturesLabel = label("numberOfFixturesLabel");
    nameTextField = new QLineEdit(this);
    nameTextField->setObjectName(QStringLiteral("nameTextField"));
    roundButton = button(text("Round"), "roundButton");
    squareButton = button(text("Square"), "squareButton");
    // Auto-exclusion works among checkable buttons with the same parent, so checking one of these
    // unchecks the other without any code here.
    for (auto* b : {roundButton, squareButton}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setFixedHeight(36);
    }
    shapeLabel = label("shapeLabel");
    matrixArrangement = button({}, "matrixArrangement");
    matrixArrangement->setIconSize({48, 48});
    // The button shows a picture and no title, so a screen reader has this name to go by.
    matrixArrangement->setAccessibleName(text("Arrangement"));
    matrixPopUpButton = button(text("Arrangement"), "matrixPopUpButton");
    rotationPopUpButton = button(text("Rotation"), "rotationPopUpButton");
    rotationValueLabel = label("rotationValueLabel");
    variousArrangementLabel = label("variousArrangementLabel");
    variousArrangementLabel->setText(text("Various"));
    variousArrangementLabel->hide();
    deleteButton = button(text("Delete Fixtures"), "deleteButton");
    // Outside the form: it lies over the rows, hidden until the warp box shows.
    warpMaskView = new QWidget(this);
    warpMaskView->setObjectName(QStringLiteral("warpMaskView"));
    warpMaskView->setAttribute(Qt::WA_StyledBackground);
    warpMaskView->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 90)"));
    warpMaskView->hide();

    // The two row layouts are made without a parent; addRow hands them to the form, which then
    // owns them.
    auto* area = new QHBoxLayout;
    area->addWidget(areaColorIndicator);
    area->addWidget(areaLabel, 1);
    auto* shape = new QHBoxLayout;
    // Every fixture kind shares this one row. showShapeArea picks what is visible for the kind,
    // but the two pop-up buttons at the end stay in place and are only enabled or disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{roundButton, squareButton, matrixArrangement,
                                                      variousArrangementLabel, rotationValueLabel,
                                                      matrixPopUpButton, rotationPopUpButton})
        shape->addWidget(w);
    auto* form = new QFormLayout(this);
    form->addRow(text("Area"), area);
    form->addRow(text("Size"), sizeTypeLabel);
    form->addRow(text("Number"), numberOfFixturesLabel);
    form->addRow(text("Name"), nameTextField);
    form->addRow(shapeLabel, shape);
    form->addRow(deleteButton);

    // The two buttons are the two segments of the shape control.
    connect(roundButton, &QPushButton::clicked, this, [this] {
        if (auto* delegate = fixtureDelegate.get()) delegate->shapeTypeChanged(0, 2);
    });
    connect(squareButton, &QPushButton::clicked, this, [this] {
        if (auto* delegate = fixtureDelegate.get()) delegate->shapeTypeChanged(1, 2);
    });
    connect(deleteButton, &QPushButton::clicked, this,
            &FixturePropertiesViewController::showDeleteFixturesPopUp);
    // A QLabel has no clicked signal, so eventFilter turns mouse releases and key presses on these
    // three into openPropertyList calls. A further row of this sort needs an entry both here and
    // there.
    for (QLabel* row : {areaLabel, sizeTypeLabel, numberOfFixturesLabel}) {
        row->installEventFilter(this);
        row->setCursor(Qt::PointingHandCursor);
        // Tab reaches the rows as it does the name; a click leaves the focus where it was.
        row->setFocusPolicy(Qt::TabFocus);
        row->setStyleSheet(QStringLiteral("QLabel:focus { text-decoration: underline; }"));
    }
    connect(rotationPopUpButton, &QPushButton::clicked, this,
            &FixturePropertiesViewController::openRotationSlider);
    connect(matrixPopUpButton, &QPushButton::clicked, this, [this] {
        if (m_canvas.openMatrixArrangements) m_canvas.openMatrixArrangements(matrixPopUpButton);
    });
    connect(nameTextField, &QLineEdit::editingFinished, this,
            &FixturePropertiesViewController::nameEdited);
    // The filter catches the field's FocusIn event, for which QLineEdit has no signal.
    nameTextField->installEventFilter(this);
    // The keyboard may come up after the field took the focus.
    connect(QGuiApplication::inputMethod(), &QInputMethod::visibleChanged, this, [this] {
        if (nameTextField->hasFocus()) nameEditingBegins();
    });
}

// Both the focus and the keyboard's appearance lead here, in either order. The call that finds the
// keyboard visible does the slide, and m_slidDown turns later ones away until nameEdited resets
// it.
void FixturePropertiesViewController::nameEditingBegins() {
    // Without a keyboard on the screen (a desktop's own) the canvas has nothing to make room
    // for.
    if (m_slidDown || !QGuiApplication::inputMethod()->isVisible()) return;
    m_slidDown = true;
    slideCanvas(&KeyboardDelegate::slideViewDown);
}

// Serves both directions, with the slide to run given as a member pointer. The delegate is known
// only by its interface, so the dynamic_cast crosses over to its widget side and gives null if it
// is not a QWidget.
void FixturePropertiesViewController::slideCanvas(void (KeyboardDelegate::*slide)()) {
    KeyboardDelegate* delegate = keyboardDelegate.get();
    if (!delegate) return;
    // The canvas is its own view: the slide glides, ease-in, rather than jumps.
    ViewTransition::run(dynamic_cast<QWidget*>(delegate), ViewTransition::kKeyboardMs,
                        QEasingCurve::InQuad, [delegate, slide] { (delegate->*slide)(); });
}

void FixturePropertiesViewController::updateRotationLabel(int64_t degrees) {
    rotationValueLabel->setText(QString::number(degrees) + QChar(0x00B0));
}

void FixturePropertiesViewController::updateSizeLabel(int64_t index) {
    const auto& names = SizeTypes::shortNames();
    // An index outside the names leaves the previous text standing.
    if (index >= 0 && size_t(index) < names.size())
        sizeTypeLabel->setText(QString::fromStdString(names[size_t(index)]));
}

// Switches the shared row to one kind. For matrices that differ, updateMatrixImage has to come
// after this method, because it hides again the arrangement button made visible here.
void FixturePropertiesViewController::showShapeArea(AddFixtureType kind) {
    shapeLabel->setText(
        kind == AddFixtureType::MATRIX  ? text("Arrangement", "Changing order of matrices")
        : kind == AddFixtureType::STRIP ? text("Rotation", "Changing rotation of matrices")
                                        : text("Shape", "Changing shape of matrices"));
    roundButton->setVisible(kind == AddFixtureType::MONO);
    squareButton->setVisible(kind == AddFixtureType::MONO);
    rotationValueLabel->setVisible(kind == AddFixtureType::STRIP);
    matrixArrangement->setVisible(kind == AddFixtureType::MATRIX);
    matrixPopUpButton->setEnabled(kind == AddFixtureType::MATRIX);
    rotationPopUpButton->setEnabled(kind == AddFixtureType::STRIP);
    shapeLabel->setVisible(true);
}

void FixturePropertiesViewController::hideShapeArea() {
    roundButton->hide();
    squareButton->hide();
    matrixArrangement->hide();
    shapeLabel->hide();
    rotationValueLabel->hide();
    rotationPopUpButton->setEnabled(false);
}

// A code of -1 stands for matrices that differ: the name is emptied and the "Various" label takes
// the button's place. Any other code names a picture, so 5 gives "matrix5".
void FixturePropertiesViewController::updateMatrixImage(int64_t code) {
    const bool various = code == -1;
    matrixImageName = various ? QString() : QStringLiteral("matrix%1").arg(code);
    matrixArrangement->setIcon(various ? QIcon()
                                       : AppPictures::picture(matrixImageName.toStdString(),
                                                              matrixArrangement->iconSize()));
    variousArrangementLabel->setVisible(various);
    matrixArrangement->setVisible(!various);
}

// Seven characters still fit without the indent: "Balcony" is shown as it is, while "Backdrop",
// with eight, gets the spaces.
void FixturePropertiesViewController::updateAreaLabel(const std::string& name) {
    const QString shown = QString::fromStdString(name);
    // A long name is shown behind six spaces, clear of the colour dot. Its characters count,
    // not its UTF-16 units: an emoji is one.
    areaLabel->setText(shown.toUcs4().size() > 7 ? QStringLiteral("      ") + shown : shown);
    // The colour does not come with the name but is asked of the canvas on each call, so the
    // canvas must already be on the new area when the name arrives.
    const QColor colour = m_canvas.areaColor ? m_canvas.areaColor() : QColor(Qt::gray);
    areaColorIndicator->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, %4); "
                                                     "border-radius: 8px")
                                          .arg(colour.red())
                                          .arg(colour.green())
                                          .arg(colour.blue())
                                          .arg(colour.alphaF()));
}

void FixturePropertiesViewController::fillFromSelection(const Selection& selection) {
    const auto& names = SizeTypes::shortNames();
    if (selection.sizeIndex >= 0 && size_t(selection.sizeIndex) < names.size())
        sizeTypeLabel->setText(QString::fromStdString(names[size_t(selection.sizeIndex)]));
    updateAreaLabel(selection.areaName);
    // Exclusive buttons cannot both be unchecked while exclusive.
    for (auto* b : {roundButton, squareButton}) b->setAutoExclusive(false);
    // An empty shapeSegment equals neither 0 nor 1, so both buttons end up unchecked when the
    // shapes differ. setChecked does not emit clicked, so filling the form is not reported to the
    // delegate as a shape change.
    roundButton->setChecked(selection.shapeSegment == 0);
    squareButton->setChecked(selection.shapeSegment == 1);
    for (auto* b : {roundButton, squareButton}) b->setAutoExclusive(true);
    // setText clears the field's modified flag, so hideEvent does not take a filled-in name for a
    // typed one. A refill during typing replaces the unfinished text.
    nameTextField->setText(QString::fromStdString(selection.name));
    numberOfFixturesLabel->setText(QString::number(selection.number));
    rotationValueLabel->setText(QString::fromStdString(selection.rotation) + QChar(0x00B0));
    m_model.updateShapeSection();
}

void FixturePropertiesViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The mask is in no layout, so nothing else would make it follow the popover's size.
    warpMaskView->setGeometry(rect());
}

// The child widgets are deleted by QWidget's destructor, when this class's own members no longer
// exist. A late editingFinished would run nameEdited on them, so the connection is cut here, while
// the object is still whole.
FixturePropertiesViewController::~FixturePropertiesViewController() {
    // The focused name field ends its editing as the children go, after this popover has gone.
    disconnect(nameTextField, nullptr, this, nullptr);
}

// The whole text must be a number: "90" gives 25, but "" and "90 deg" give 0. Values are not
// wrapped at a full turn, so "720" gives 200.
double FixturePropertiesViewController::sliderPositionOfRotation(const std::string& degreesText) {
    double degrees = 0;
    const char* end = degreesText.data() + degreesText.size();
    const auto [ptr, ec] = std::from_chars(degreesText.data(), end, degrees);
    // from_chars also accepts "inf" and "nan", hence the extra test for a finite value.
    if (ec != std::errc() || ptr != end || !std::isfinite(degrees)) return 0;
    // The clamp keeps the result far inside int64_t, so sliderValueOfRotation can convert it
    // without overflow.
    return std::clamp(degrees, -1e6, 1e6) * 100.0 / 360.0;
}

// Cutting to a whole position loses precision: "100" lies at 27.77 and becomes 27, which
// degreesOfSliderValue turns into 97 degrees.
int64_t FixturePropertiesViewController::sliderValueOfRotation(const std::string& degreesText) {
    return int64_t(std::trunc(sliderPositionOfRotation(degreesText)));
}

int64_t FixturePropertiesViewController::degreesOfSliderValue(double value) {
    // Converting NaN or an infinity to an integer is undefined in C++, and clamp does not remove a
    // NaN.
    if (!std::isfinite(value)) return 0;
    // Multiplied first: 35 / 100 x 360 in binary fractions falls just short of 126.
    return int64_t(std::trunc(std::clamp(value, -1e6, 1e6) * 360.0 / 100.0));
}

// Although const, this changes the model: it marks ROTATION as the property being changed. Call it
// when a slider is about to open, not merely to read a position. A selection without a common
// rotation starts at 0.
int64_t FixturePropertiesViewController::rotationSliderStart() const {
    m_model.setChangingProperty(AddFixtureSelectionType::ROTATION);
    return sliderValueOfRotation(m_canvas.commonRotation ? m_canvas.commonRotation() : "");
}

void FixturePropertiesViewController::rotationSliderMoved(double value) {
    m_model.changeRotation(degreesOfSliderValue(value));
}

// Watches the name field and the three label rows. The events are observed, not consumed: the base
// class's answer is returned, so the field and the labels still handle them.
bool FixturePropertiesViewController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameTextField && event->type() == QEvent::FocusIn) nameEditingBegins();
    const bool keyed =
        event->type() == QEvent::KeyPress && opensRow(*static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseButtonRelease || keyed) {
        if (watched == areaLabel) openPropertyList(AddFixtureSelectionType::AREA);
        if (watched == sizeTypeLabel) openPropertyList(AddFixtureSelectionType::SIZE);
        if (watched == numberOfFixturesLabel)
            openPropertyList(AddFixtureSelectionType::NUMBER_OF_FIXTURES);
    }
    return QWidget::eventFilter(watched, event);
}

// Whatever was shown last is kept in a QPointer, so valueList() turns null by itself once that
// widget is deleted.
void FixturePropertiesViewController::showOver(QWidget* anchor, QWidget* content) {
    auto* popover = new PopoverWidget(this);
    popover->setContent(content);
    popover->showAt(anchor, anchor->rect().center());
    m_valueList = content;
}

// The list later hands over only the picked row, so the model must know the property before the
// list can be used. A property without a row of its own here opens nothing.
void FixturePropertiesViewController::openPropertyList(AddFixtureSelectionType property) {
    using S = AddFixtureSelectionType;
    std::vector<std::string> labels;
    QWidget* anchor = areaLabel;
    if (property == S::AREA) {
        m_model.setChangingProperty(S::AREA);
        // Read after setChangingProperty, since these labels come from the model's own selection
        // data; keep that order.
        labels = m_model.selectionData;
    } else if (property == S::SIZE) {
        // This is a copy, so removing the last entry leaves the shared names, which
        // updateSizeLabel and fillFromSelection index, untouched.
        labels = SizeTypes::shortNames();
        labels.pop_back();  // "Various" is never chosen
        m_model.setChangingProperty(S::SIZE);
        anchor = sizeTypeLabel;
    } else if (property == S::NUMBER_OF_FIXTURES) {
        labels = AddFixtureViewModel::numberOptions();
        m_model.setChangingProperty(S::NUMBER_OF_FIXTURES);
        anchor = numberOfFixturesLabel;
    } else {
        return;
    }
    auto* list = new ChangeFixturePropertiesTableViewController(m_model);
    list->setFixturePropertiesData(labels);
    // The height is worked out from the number of rows, so the labels have to be set first.
    list->setFixedSize(200, list->preferredHeight(600));
    showOver(anchor, list);
}

void FixturePropertiesViewController::openRotationSlider() {
    // No colour to edit.
    auto* slider = new EditParameterEffectPopoverViewController(nullptr, nullptr, this);
    // The start position is set before load(). The slider's moves then come back through
    // popoverValueChanged, which converts them to degrees for the model.
    slider->value = int(rotationSliderStart());
    slider->load();
    showOver(rotationPopUpButton, slider);
}

void FixturePropertiesViewController::hideEvent(QHideEvent* event) {
    // A popover closed by a click outside it ends no editing: what was typed is kept all the
    // same.
    if (nameTextField->isModified()) nameEdited();
    QWidget::hideEvent(event);
}

// Ends an edit, whether by editingFinished or by hideEvent. The text is not compared with the old
// name, so Return in an unchanged field sends it to the model as well.
void FixturePropertiesViewController::nameEdited() {
    // The name is entered: the keyboard goes, and the canvas comes back.
    nameTextField->setModified(false);
    m_slidDown = false;
    nameTextField->clearFocus();
    QGuiApplication::inputMethod()->hide();
    // This runs even if the canvas never slid down, as on a desktop, so the delegate's slideViewUp
    // must cope with a view already in place.
    slideCanvas(&KeyboardDelegate::slideViewUp);
    m_model.changeName(nameTextField->text().toStdString());
}

void FixturePropertiesViewController::showDeleteFixturesPopUp() {
    // The alert belongs to the app's window: the popup shuts as the alert takes the input, and
    // an alert inside it would go with it. Its answer needs nothing of this popover.
    PopoverWidget* popup = enclosingPopover(this);
    // The callback captures the delegate pointer and the project shown at the time of asking, but
    // not this widget, which may be gone before the answer comes.
    m_lastAlert = showDeleteFixturesAlert(
        popup ? PopoverWidget::appWindowOf(this) : this,
        [canvas = fixtureDelegate, asked = shownProjectOf(fixtureDelegate.get())] {
            // The canvas may have gone while the alert was open, so the pointer is checked again.
            // If answeredInTime refuses the answer, nothing is deleted and the mode stays as it
            // was.
            if (auto* delegate = canvas.get()) {
                if (!delegate->answeredInTime(asked)) return;
                delegate->fixtureViewModel().deleteSelectedFixtures();
                delegate->showSelectFixtureMode();
            }
        });
    // Dismissed only now, because the alert's parent was found by way of this widget. Outside a
    // popover the alert belongs to this widget and there is nothing to close.
    if (popup) popup->dismiss();
}

}  // namespace Plendra
