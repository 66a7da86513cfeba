/*
 * Builds the phone's play and write screen and keeps its header and scene table in step with the
 * model's selected area. Swipes, flicks and the arrow keys go to the controller inherited from the
 * base, while the model's calls come back through reloadAll and reloadAreaAt. The header, the
 * write button and the edit popover go by the index held in sceneController, so showSelectedArea
 * copies it from the model before it redraws. The edit popover opens at popoverAnchor, which has
 * to be moved into place first.
 */
#include "Canvas/Views/PlayWriteViewControllerPhone.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/Views/AreaColorDot.h"
#include "HardwareLink/Views/PlayWriteAreaCell.h"
#include "HardwareLink/Views/PlayWriteSceneCell.h"
#include "HardwareLink/Views/PlayWriteSceneTable.h"
#include "Presentation/Views/ElidedLabel.h"
#include "Presentation/Views/PhoneTouchStyle.h"
#include "Presentation/Views/Presenter.h"

namespace Plendra {

// The context is moved into the base, so the body reads m_context and not the parameter. The base
// is built before sceneController, which can therefore take the model from it.
PlayWriteViewControllerPhone::PlayWriteViewControllerPhone(PlayWriteScreenContext context,
                                                           Presenter* presenter, QWidget* parent)
    : PlayWriteViewControllerBase(std::move(context), PlayWriteScreenController::Idiom::Phone,
                                  presenter, parent),
      sceneController(m_context.model) {
    setObjectName(QStringLiteral("PlayWriteViewControllerPhone"));
    // Key events reach a widget only while it has the focus; this policy lets a click or Tab give
    // it, so that keyPressEvent gets the arrows.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 8);
    areaColorDotView = new AreaColorDot(this);
    areaColorDotView->setFixedSize(22, 22);
    areaNameLabel = new ElidedLabel(this);
    areaNameLabel->setObjectName(QStringLiteral("areaNameLabel"));
    areaButton = new QPushButton(QStringLiteral("▾"), this);
    areaButton->setObjectName(QStringLiteral("areaButton"));
    areaButton->setFlat(true);
    areaButton->setFixedSize(PhoneTouchStyle::kTouchSide, PhoneTouchStyle::kTouchSide);
    writeAreaButton = new QPushButton(QStringLiteral("✎"), this);
    writeAreaButton->setObjectName(QStringLiteral("writeAreaButton"));
    writeAreaButton->setFixedSize(PhoneTouchStyle::kTouchSide, PhoneTouchStyle::kTouchSide);
    header->addWidget(areaColorDotView);
    header->addWidget(areaNameLabel, 1);
    header->addWidget(areaButton);
    header->addWidget(writeAreaButton);
    layout->addLayout(header);
    areaColorLineView = new QWidget(this);
    areaColorLineView->setObjectName(QStringLiteral("areaColorLineView"));
    areaColorLineView->setFixedHeight(3);
    areaColorLineView->setAutoFillBackground(true);
    layout->addWidget(areaColorLineView);
    sceneTableView = new PlayWriteSceneTable(
        m_context.model, sceneController,
        {.rowDelegate = this,
         .flicked =
             [this](bool left) {
                 controller.swipe(left ? PlayWriteScreenController::Swipe::Left
                                       : PlayWriteScreenController::Swipe::Right);
             }},
        this);
    sceneTableView->setObjectName(QStringLiteral("PlayWriteSceneTablePhone"));
    layout->addWidget(sceneTableView, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 8, 12, 8);
    writeAllButton->setText(QString::fromStdString(lookUpText("Write All")));
    writeSelButton->setText(QString::fromStdString(lookUpText("Write Selection")));
    buttons->addWidget(writeSelButton);
    buttons->addWidget(writeAllButton);
    layout->addLayout(buttons);
    // Sibling widgets made later are stacked above older ones, so the anchor is lifted back over
    // the header and the table.
    popoverAnchor->raise();

    connect(writeAreaButton, &QPushButton::clicked, this, [this] {
        // The controller changes the write state first; the button and the rows are then redrawn
        // from the result.
        sceneController.toggleWriteArea();
        updateWriteAreaButton();
        sceneTableView->reload();
    });
    // The header's area button opens the area list.
    connect(areaButton, &QPushButton::clicked, this, [this] { showSelectAreaPopover(); });

    // No calendar on the phone, and its rows open the edit popover themselves.
    attach();
    // The header has no name or colour until now, so it is filled once here rather than at the
    // model's next call.
    showSelectedArea();
    updateWriteButtons();
}

// Takes over the model's selected area, then redraws. The index must be set first, because
// updateWriteAreaButton and the header below look the area up by it.
void PlayWriteViewControllerPhone::showSelectedArea() {
    auto& model = m_context.model;
    sceneController.indexArea = model.selectedArea;
    sceneTableView->reload();
    updateWriteAreaButton();
    const auto& areas = model.areaCellViewModels;
    const int64_t a = sceneController.indexArea;
    // An index outside the list, such as -1, or 3 with three areas, ends here with an empty name,
    // before the list is read. The size is cast to a signed type so that the comparison stays
    // signed.
    if (a < 0 || a >= int64_t(areas.size())) {
        areaNameLabel->clear();
        return;
    }
    areaNameLabel->setText(QString::fromStdString(areas[size_t(a)].name));
    areaColorDotView->setFillColor(areas[size_t(a)].color);
    QPalette line = areaColorLineView->palette();
    line.setColor(QPalette::Window, AreaColorDot::toQColor(areas[size_t(a)].color));
    areaColorLineView->setPalette(line);
}

// Restyles the header's write button from the shown area's write value, or from 0 when the index
// points at no area, so it can be called before any area exists.
void PlayWriteViewControllerPhone::updateWriteAreaButton() {
    const auto& areas = m_context.model.areaCellViewModels;
    const int64_t a = sceneController.indexArea;
    PlayWriteAreaCell::styleWriteAreaButton(
        writeAreaButton, a >= 0 && a < int64_t(areas.size()) ? areas[size_t(a)].write : 0);
}

// Called by a scene row's button. The header's button is restyled as well, since it shows the
// write state of the area the row belongs to.
void PlayWriteViewControllerPhone::toggleWriteScene(int row, bool written) {
    sceneController.toggleWriteScene(row, written);
    updateWriteAreaButton();
}

// The area passed in is ignored: one area is on screen at a time, and that one is redrawn
// whichever area changed.
void PlayWriteViewControllerPhone::reloadAreaAt(int64_t) {
    sceneTableView->reload();
    updateWriteAreaButton();
}

// Opens the edit popover at a row's height and at the `x` the row passed. The anchor is moved
// before performOnControl, which opens the popover at the place the anchor already has.
void PlayWriteViewControllerPhone::showEditScenePopover(int row, double x) {
    auto* c = sceneTableView->cell(row);
    // A row without a cell, or one scrolled wholly out of view, has no place to point at, so
    // nothing opens and editScene stays as it was.
    if (!c || c->visibleRegion().isEmpty()) return;
    // Adds up the offsets from the cell to the screen: a cell centred at 130 in a viewport at 0,
    // in a table at 56, gives 186.
    const int y =
        c->geometry().center().y() + sceneTableView->y() + sceneTableView->viewport()->y();
    popoverAnchor->move(int(x) - 7, y);
    // The scene is recorded as row, then area, before the popover for it opens.
    m_context.model.editScene = std::make_pair(int64_t(row), sceneController.indexArea);
    performOnControl(QStringLiteral("EditScenePopoverSegue"), c->settingsButton);
}

void PlayWriteViewControllerPhone::showSelectAreaPopover() {
    perform(QStringLiteral("PlayWriteSelectAreaSegue"), areaButton,
            areaButton->rect().bottomLeft());
}

// A screen 400 wide and 800 high gives (70, 400): left of the middle by 130, at half the height.
QPoint PlayWriteViewControllerPhone::progressAnchor() const {
    return {width() / 2 - 130, height() / 2};
}

QPoint PlayWriteViewControllerPhone::settingsAnchor() const { return rect().center(); }

// Keys other than the two arrows go on to the base, so they keep their usual handling.
void PlayWriteViewControllerPhone::keyPressEvent(QKeyEvent* event) {
    // The arrows step like pages: right shows the next area, as a leftward swipe does.
    if (event->key() == Qt::Key_Right)
        controller.swipe(PlayWriteScreenController::Swipe::Left);
    else if (event->key() == Qt::Key_Left)
        controller.swipe(PlayWriteScreenController::Swipe::Right);
    else
        PlayWriteViewControllerBase::keyPressEvent(event);
}

}  // namespace Plendra
