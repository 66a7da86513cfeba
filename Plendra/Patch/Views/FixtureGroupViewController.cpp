/*
 * Shows the fixture groups as a sideways scrolling row of buttons beside an add button, and runs
 * the popover and dialogs that change a group. Names and changes come from the bar model; each
 * button carries a "tag", its index in the model's titles, which ties a press to a group.
 * model.groupNumber has to match the number of buttons, because the layout is computed from it.
 * For an edit, the model is told the group before the popover opens, and the popover then calls
 * back here to rename, update or delete.
 */
#include "Patch/Views/FixtureGroupViewController.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include "Controls/Views/AppPictures.h"
#include "Controls/Views/TessaroButton.h"
#include "Controls/Views/TessaroGroupButton.h"
#include "Ground/LocalizedTexts.h"
#include "Patch/Views/EditFixtureGroupViewController.h"
#include "Presentation/Views/AlertHelper.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/ReplacedProjectAlert.h"

namespace Plendra {

namespace {

QString text(const char* key) { return QString::fromStdString(lookUpText(key)); }

// Fractions are cut, not rounded: 10.9 becomes 10.
QRect qRect(const FixtureGroupBarModel::Rect& r) {
    return QRect(int(r.x), int(r.y), int(r.width), int(r.height));
}

}  // namespace

FixtureGroupViewController::FixtureGroupViewController(ProjectManager& manager,
                                                       FixtureGroupBarModel::Canvas canvas,
                                                       QWidget* fixtureArrangerViewController,
                                                       QWidget* parent)
    : QWidget(parent),
      model(manager, std::move(canvas)),
      fixtureArrangerViewController(fixtureArrangerViewController) {
    setObjectName(QStringLiteral("FixtureGroupViewController"));
    setMinimumHeight(40);
    groupButtonScrollView = new QScrollArea(this);
    groupButtonScrollView->setObjectName(QStringLiteral("groupButtonScrollView"));
    groupButtonScrollView->setFrameShape(QFrame::NoFrame);
    groupButtonScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    groupButtonScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size given in appendGroupButton(); a resizable one would be fitted to
    // the viewport and could not scroll as intended.
    groupButtonScrollView->setWidgetResizable(false);
    // Needs no parent here, since setWidget() takes ownership.
    m_content = new QWidget;
    groupButtonScrollView->setWidget(m_content);
    addGroupButton = new TessaroButton(this);
    addGroupButton->setObjectName(QStringLiteral("addGroupButton"));
    // A light button on the dark canvas: the default dark title alone would not show there.
    addGroupButton->setNormalLook();
    addGroupButton->setCornerRadius(6);
    editGroupAnchor = new QPushButton(this);
    editGroupAnchor->setObjectName(QStringLiteral("editGroupAnchor"));
    editGroupAnchor->hide();
    connect(addGroupButton, &QPushButton::clicked, this,
            &FixtureGroupViewController::addGroupPressed);
}

// Sorted by tag so that position k in the result is group k, without relying on the order of the
// children. The pointers hold until the next rebuild.
std::vector<TessaroGroupButton*> FixtureGroupViewController::groupButtons() const {
    std::vector<TessaroGroupButton*> out;
    for (auto* child : m_content->children())
        if (auto* b = qobject_cast<TessaroGroupButton*>(child)) out.push_back(b);
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) {
        return a->property("tag").toInt() < b->property("tag").toInt();
    });
    return out;
}

void FixtureGroupViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    rebuildGroupButtons();
}

void FixtureGroupViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutAddGroupButton();
}

void FixtureGroupViewController::rebuildGroupButtons() {
    // groupButtons() returns a separate list, so deleting the children does not disturb this loop.
    for (auto* b : groupButtons()) delete b;
    // Each append below adds one, so three titles end at 3. Without the reset the old buttons
    // would still be counted.
    model.groupNumber = 0;
    const auto titles = model.buttonTitles();
    for (size_t k = 0; k < titles.size(); ++k) appendGroupButton(k, titles[k]);
    // Needed for an empty list, where no append runs to place the add button.
    layoutAddGroupButton();
}

void FixtureGroupViewController::appendGroupButton(size_t index, const std::string& title) {
    FixtureGroupBarModel::Bar geometry{double(width()), double(height()), double(width()), {}};
    // Asks for the layout of all buttons up to this one, so the last rectangle is its own: index 2
    // requests three and takes the third.
    const auto layout = FixtureGroupBarModel::layout(index + 1, geometry);
    groupButtonScrollView->setGeometry(qRect(layout.scrollView));
    m_content->resize(std::max(1, int(layout.contentWidth)), height());
    auto* b = new TessaroGroupButton(m_content);
    b->setProperty("tag", int(index));
    b->setGeometry(qRect(layout.buttons.back()));
    const QString name = QString::fromStdString(title);
    // The font shrinks until the name fits the fixed button, down to a size still readable.
    QFont bold(QStringLiteral("HelveticaNeue"), 13, QFont::Bold);
    // Leaves 6 pixels of room: on a button 80 wide the name must fit 74. The size falls from 13 a
    // point at a time and stops at 8 even if the name is still too wide.
    while (bold.pointSize() > 8 && QFontMetrics(bold).horizontalAdvance(name) > b->width() - 6)
        bold.setPointSize(bold.pointSize() - 1);
    b->setFont(bold);
    b->setText(name);
    // Still too wide at that size, the name is cut with an ellipsis: the tooltip tells it.
    if (b->shownText() != name) b->setToolTip(name);
    b->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(b, &QPushButton::clicked, this,
            [this, b] { groupButtonPressed(b->property("tag").toInt()); });
    // The click position is relative to the button, while editGroupAtLocation() compares with
    // button geometries inside the content, hence the mapping.
    connect(b, &QWidget::customContextMenuRequested, this,
            [this, b](QPoint at) { editGroupAtLocation(b->mapTo(m_content, at)); });
    // A child added to a parent that is already visible stays hidden until shown.
    b->show();
    groupButtonScrollView->ensureWidgetVisible(b, 0, 0);
    ++model.groupNumber;
    layoutAddGroupButton();
}

void FixtureGroupViewController::layoutAddGroupButton() {
    // Centred in the bar itself, which fills the width the canvas gives it.
    FixtureGroupBarModel::Bar geometry{double(width()),
                                       double(height()),
                                       double(width()),
                                       {double(addGroupButton->x()), double(addGroupButton->y()),
                                        double(addGroupButton->width()), 30},
                                       addGroupButton->property("imageWidthPoints").toDouble(),
                                       addGroupButton->property("imageXPoint").toDouble()};
    // Works from the count in the model, so groupNumber must be up to date before this runs. The
    // layout also decides whether the add button carries its title or the plus.
    const auto layout = FixtureGroupBarModel::layout(size_t(model.groupNumber), geometry);
    groupButtonScrollView->setGeometry(qRect(layout.scrollView));
    addGroupButton->setGeometry(qRect(layout.addButton));
    const QString title = layout.addButtonTitled ? text("Group") : QString();
    addGroupButton->setTessaroTitle(title);
    addGroupButton->setText(title);
    // Beside the groups it is a plus alone.
    addGroupButton->setIcon(layout.addButtonTitled
                                ? QIcon()
                                : AppPictures::picture("add", {16, 16}, QColor(87, 87, 87)));
}

void FixtureGroupViewController::addGroupPressed() {
    if (!model.hasCanvas()) return;
    // A refusal by the model changes no button and is answered with the hint to select more
    // fixtures.
    if (!model.addGroup()) {
        showCreateGroupAlert();
        return;
    }
    --model.groupNumber;  // the new button counts itself
    // The new group is taken to be last: with four titles its button gets tag 3. Existing buttons
    // stay, so the row need not be rebuilt.
    const auto titles = model.buttonTitles();
    appendGroupButton(titles.size() - 1, titles.back());
}

void FixtureGroupViewController::showCreateGroupAlert() {
    m_alert = AlertHelper::show(this, text("Create group"),
                                text("Please select more than one fixture to create a group"),
                                text("Ok"));
}

void FixtureGroupViewController::selectedFixturesChanged(const std::vector<TessaroFixture*>&) {
    // Buttons of the area before would select, rename or delete the new area's groups at
    // their places.
    const auto titles = model.buttonTitles();
    // Sizes are compared first, which keeps buttons[k] in range below. The comparison uses text(),
    // the full name, and not the possibly shortened one on display. Equal names leave the buttons
    // and the scroll position as they are.
    const auto buttons = groupButtons();
    bool same = titles.size() == buttons.size();
    for (size_t k = 0; same && k < titles.size(); ++k)
        same = buttons[k]->text() == QString::fromStdString(titles[k]);
    if (!same) rebuildGroupButtons();
}

void FixtureGroupViewController::groupButtonPressed(int tag) {
    model.selectGroup(tag, fixtureGroupButtonDelegate.get());
}

bool FixtureGroupViewController::editGroupAtLocation(QPoint location) {
    // Stays empty when the location hits no button.
    std::optional<int64_t> index;
    for (auto* b : groupButtons())
        if (b->geometry().contains(location)) {
            index = b->property("tag").toInt();
            // Moves the one-pixel anchor from content to bar coordinates: a centre at 300, with
            // the scroll area at 10 and scrolled by 120, lands at 190.
            editGroupAnchor->setGeometry(b->geometry().center().x() + groupButtonScrollView->x() -
                                             groupButtonScrollView->horizontalScrollBar()->value(),
                                         b->geometry().center().y(), 1, 1);
            break;
        }
    // Must come before the popover, whose actions refer to the model's current group and name none
    // themselves. When the model declines, nothing opens.
    if (!model.editGroupAt(index)) return false;
    auto* popover = new PopoverWidget(this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setContent(new EditFixtureGroupViewController(this));
    popover->showAt(editGroupAnchor, editGroupAnchor->rect().center());
    groupPopover = popover;
    return true;
}

// The arranger is held by a guarded pointer; once it has gone, dialogs fall back to the window.
QWidget* FixtureGroupViewController::alertParent() {
    return fixtureArrangerViewController ? fixtureArrangerViewController.data() : window();
}

void FixtureGroupViewController::showRenameGroupAlert() {
    auto* dialog = new QInputDialog(alertParent());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(text("Edit Name"));
    dialog->setLabelText(text("Enter the custom name of the group"));
    dialog->setTextValue(QString::fromStdString(model.currentGroupName()));
    dialog->setOkButtonText(text("Edit"));
    dialog->setCancelButtonText(text("Cancel"));
    // The dialog does not block, so the project may have been replaced by the time a name arrives;
    // that is checked before the model is touched.
    connect(dialog, &QInputDialog::textValueSelected, this, [this](const QString& value) {
        if (tellIfReplaced()) return;
        switch (model.renameCurrentGroup(value.toStdString())) {
            case FixtureGroupBarModel::Rename::NameExists: {
                m_alert = AlertHelper::show(alertParent(), text("Group Name"),
                                            text("Group name already exists!"), text("Ok"));
                // Asks again after the message is dismissed, not on top of it. The new dialog
                // starts from the group's current name, not from the rejected one.
                connect(m_alert, &QMessageBox::finished, this, [self = QPointer(this)] {
                    if (self) self->showRenameGroupAlert();
                });
                break;
            }
            case FixtureGroupBarModel::Rename::Empty:
                m_alert = AlertHelper::showAlert("Name cannot be empty",
                                                 "Please enter a valid name", alertParent());
                break;
            case FixtureGroupBarModel::Rename::Renamed:
                // Font size and tooltip depend on the name, so a rename needs new buttons.
                rebuildGroupButtons();
                break;
            case FixtureGroupBarModel::Rename::NoGroup:
                break;
        }
    });
    m_rename = dialog;
    dialog->open();
}

// True means the answer came too late and the caller must stop without changing the model.
bool FixtureGroupViewController::tellIfReplaced() {
    return !ReplacedProjectAlert::answeredInTime(model.groupOfOpenProject(), alertParent(),
                                                 "its groups", &m_alert);
}

void FixtureGroupViewController::updateCurrentGroup() {
    if (tellIfReplaced()) return;
    // Failure is answered with the same hint as a failed creation.
    if (!model.updateCurrentGroup()) {
        showCreateGroupAlert();
        return;
    }
    rebuildGroupButtons();
}

void FixtureGroupViewController::deleteCurrentGroup() {
    if (tellIfReplaced()) return;
    // Tags are positions, so a removal shifts those behind it: with group 1 gone, the former group
    // 2 needs tag 1. Rebuilding numbers them anew.
    if (model.deleteCurrentGroup()) rebuildGroupButtons();
}

}  // namespace Plendra
