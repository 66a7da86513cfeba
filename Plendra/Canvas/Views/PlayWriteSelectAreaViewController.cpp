/*
 * Builds a fixed-size table with one row for each area of the model and passes the chosen row to
 * the screen's controller. The rows are made once, in the constructor, from the areas the model
 * has then. A row's number is also its area's index, so the two orders must stay the same.
 */
#include "Canvas/Views/PlayWriteSelectAreaViewController.h"

#include <QHBoxLayout>
#include <QLabel>

#include "Canvas/PlayWriteScreenController.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/Views/AreaColorDot.h"
#include "HardwareLink/Views/PlainRowList.h"
#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

PlayWriteSelectAreaViewController::PlayWriteSelectAreaViewController(
    PlayWriteViewModel& model, PlayWriteScreenController& controller, QWidget* parent)
    : QTableWidget(parent), m_model(model), m_controller(controller) {
    setObjectName(QStringLiteral("PlayWriteSelectAreaViewController"));
    PlainRowList::apply(this);
    const auto& areas = m_model.areaCellViewModels;
    setRowCount(int(areas.size()));
    for (size_t i = 0; i < areas.size(); ++i) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("SceneAreaCell"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(10, 0, 10, 0);
        auto* dot = new AreaColorDot(row);
        dot->setObjectName(QStringLiteral("areaColor"));
        dot->setFixedSize(20, 20);
        dot->setFillColor(areas[i].color);
        auto* name = new QLabel(QString::fromStdString(areas[i].name), row);
        name->setObjectName(QStringLiteral("areaNameLabel"));
        layout->addWidget(dot);
        layout->addWidget(name, 1);
        // The table takes ownership of the row widget here, and with it the dot, the label and the
        // layout.
        setCellWidget(int(i), 0, row);
        setRowHeight(int(i), 44);
    }
    const auto [w, h] = PlayWriteScreenController::selectAreaSize(int64_t(areas.size()));
    // The size comes from the same function as sizeHint, so the list and the popover around it
    // agree on it.
    setFixedSize(w, h);
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int) { choose(row); });
}

QSize PlayWriteSelectAreaViewController::sizeHint() const {
    const auto [w, h] =
        PlayWriteScreenController::selectAreaSize(int64_t(m_model.areaCellViewModels.size()));
    return {w, h};
}

// The controller hears of the choice before anything closes. When the direct parent is a popover,
// that is what closes, since closing the list alone would leave an empty frame; a list shown
// without one closes itself.
void PlayWriteSelectAreaViewController::choose(int row) {
    m_controller.chooseArea(row);
    if (auto* popover = qobject_cast<PopoverWidget*>(parentWidget()))
        popover->close();
    else
        close();
}

}  // namespace Plendra
