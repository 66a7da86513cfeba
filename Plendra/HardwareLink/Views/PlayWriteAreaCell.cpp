/*
 * Builds one column of area and scene rows, and passes its buttons' actions on to the controller.
 * configure() aims the controller at an area, fills the header from the model's record and has the
 * table reload. The table holds a reference to the same controller, so both always speak of the
 * same area. Actions come back through the delegate methods, and the write state the controller
 * returns restyles the header button.
 */
#include "HardwareLink/Views/PlayWriteAreaCell.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "HardwareLink/PlayWriteCellLooks.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/Views/AreaColorDot.h"
#include "HardwareLink/Views/PlayWriteSceneCell.h"
#include "HardwareLink/Views/PlayWriteSceneTable.h"
#include "Presentation/Views/ElidedLabel.h"

namespace Plendra {

PlayWriteAreaCell::PlayWriteAreaCell(PlayWriteViewModel& model, QWidget* parent)
    : QFrame(parent), controller(model), m_model(model) {
    setObjectName(QStringLiteral("playWriteAreaCell"));
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 8);
    colorAreaDot = new AreaColorDot(this);
    colorAreaDot->setFixedSize(22, 22);
    nameAreaLabel = new ElidedLabel(this);
    nameAreaLabel->setObjectName(QStringLiteral("nameAreaLabel"));
    writeAreaButton = new QPushButton(QStringLiteral("✎"), this);
    writeAreaButton->setObjectName(QStringLiteral("writeAreaButton"));
    writeAreaButton->setFixedSize(32, 32);
    header->addWidget(colorAreaDot);
    header->addWidget(nameAreaLabel, 1);
    header->addWidget(writeAreaButton);
    layout->addLayout(header);
    colorAreaLine = new QWidget(this);
    colorAreaLine->setObjectName(QStringLiteral("colorAreaLine"));
    colorAreaLine->setFixedHeight(3);
    colorAreaLine->setAutoFillBackground(true);
    layout->addWidget(colorAreaLine);
    // The table reads controller.indexArea at each reload, so nothing but that index has to change
    // to show another area. A null flicked leaves sideways flicks unheard in a column.
    sceneTableView =
        new PlayWriteSceneTable(model, controller, {.rowDelegate = this, .flicked = nullptr}, this);
    layout->addWidget(sceneTableView, 1);
    connect(writeAreaButton, &QPushButton::clicked, this,
            &PlayWriteAreaCell::writeAreaButtonAction);
}

// The controller changes the marks of the whole area, so all rows are reloaded, not just the
// header button.
void PlayWriteAreaCell::writeAreaButtonAction() {
    updateWriteAreaButton(controller.toggleWriteArea());
    sceneTableView->reload();
}

// The row has already repainted its own button; only the header is left to follow, since one scene
// can change the state of the whole area.
void PlayWriteAreaCell::toggleWriteScene(int row, bool written) {
    updateWriteAreaButton(controller.toggleWriteScene(row, written));
}

void PlayWriteAreaCell::openEditScene(int row, double x) {
    auto* c = sceneTableView->cell(row);
    if (!c || c->visibleRegion().isEmpty()) return;
    // In the column's frame: the table's origin, the row's centre, the scrolling.
    const double y =
        c->geometry().center().y() + sceneTableView->y() + sceneTableView->viewport()->y();
    // The row's geometry is in the viewport's frame and so already counts the scrolling. With the
    // table at y 51, row 2 unscrolled spans 120 to 179, its centre is 149 and y becomes 200;
    // scrolled down by 60 it becomes 140.
    controller.openEditScene(row, sceneTableView->x() + x, y);
}

void PlayWriteAreaCell::configure(int64_t indexArea) {
    // Stored before the range check, so an index outside the list still reaches the controller,
    // while header and rows stay as they were.
    controller.indexArea = indexArea;
    const auto& areas = m_model.areaCellViewModels;
    if (indexArea < 0 || indexArea >= int64_t(areas.size())) return;
    const auto& area = areas[size_t(indexArea)];
    nameAreaLabel->setText(QString::fromStdString(area.name));
    colorAreaDot->setFillColor(area.color);
    QPalette line = colorAreaLine->palette();
    line.setColor(QPalette::Window, AreaColorDot::toQColor(area.color));
    colorAreaLine->setPalette(line);
    updateWriteAreaButton(area.write);
    sceneTableView->reload();
}

void PlayWriteAreaCell::styleWriteAreaButton(QPushButton* button, int64_t write) {
    const auto look = PlayWriteCellLooks::writeAreaButton(write);
    button->setCheckable(true);
    // A click on a checkable button flips its check, so the check is set again here; the state
    // shows in the greys alone. In the style sheet, arg() replaces every occurrence of a
    // placeholder, so one grey fills three channels.
    button->setChecked(true);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: rgb(%1,%1,%1); color: rgb(%2,%2,%2);"
                       " border: 1px solid rgb(%3,%3,%3); border-radius: 16px; }")
            .arg(look.background)
            .arg(look.foreground)
            .arg(PlayWriteCellLooks::kBorderGrey));
    button->setProperty("writeState", qlonglong(write));
}

void PlayWriteAreaCell::updateWriteAreaButton(int64_t write) {
    styleWriteAreaButton(writeAreaButton, write);
}

}  // namespace Plendra
