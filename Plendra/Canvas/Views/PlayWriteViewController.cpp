/*
 * Lays out one column per area in a horizontally scrolling strip, with the calendar above and the
 * write buttons below. The constructor builds the widgets, then attaches to the model and fills
 * the columns through reloadAll. Column i shows area i, which areaCell, the reloads and the edit
 * popover rely on. Column heights are set by hand from the viewport, on reload and again whenever
 * it is resized.
 */
#include "Canvas/Views/PlayWriteViewController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/Views/PlayWriteAreaCell.h"
#include "HardwareLink/Views/PlayWriteSceneCell.h"
#include "HardwareLink/Views/PlayWriteSceneTable.h"

namespace Plendra {

PlayWriteViewController::PlayWriteViewController(PlayWriteScreenContext context,
                                                 Presenter* presenter, QWidget* parent)
    : PlayWriteViewControllerBase(std::move(context), PlayWriteScreenController::Idiom::Tablet,
                                  presenter, parent) {
    setObjectName(QStringLiteral("PlayWriteViewController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    installCalendar(layout, 260);
    collectionView = new QScrollArea(this);
    collectionView->setObjectName(QStringLiteral("collectionView"));
    collectionView->setFrameShape(QFrame::NoFrame);
    collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area leaves the strip's size alone; the strip's own layout fixes it to the sum of
    // its columns, so it can grow wider than the viewport and scroll.
    collectionView->setWidgetResizable(false);
    m_columns = new QWidget;
    auto* columns = new QHBoxLayout(m_columns);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(1);
    columns->setSizeConstraint(QLayout::SetFixedSize);
    collectionView->setWidget(m_columns);
    layout->addWidget(collectionView, 1);
    collectionView->viewport()->installEventFilter(this);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 8, 16, 8);
    writeAllButton->setText(QString::fromStdString(lookUpText("Write All")));
    writeSelButton->setText(QString::fromStdString(lookUpText("Write Selection")));
    buttons->addStretch(1);
    buttons->addWidget(writeSelButton);
    buttons->addWidget(writeAllButton);
    layout->addLayout(buttons);
    // Later siblings stack above earlier ones, and the anchor was made by the base class before
    // the collection, so it is brought to the front again.
    popoverAnchor->raise();

    // Attached here and not in the base constructor, because the model's calls end in virtual
    // methods such as reloadAreaAt, which reach this class only once its own construction has
    // begun.
    attach();
    reloadAll();
    updateWriteButtons();
}

PlayWriteAreaCell* PlayWriteViewController::areaCell(int64_t area) const {
    // An index outside the columns gives null, which the callers take as nothing to do.
    return area >= 0 && area < int64_t(m_cells.size()) ? m_cells[size_t(area)] : nullptr;
}

void PlayWriteViewController::reloadAll() {
    const auto& areas = m_context.model.areaCellViewModels;
    // Columns are reused: going from five areas to three deletes the last two, and the others are
    // configured anew in place.
    while (m_cells.size() > areas.size()) {
        // Deleting the widget also takes it out of the strip's layout and its parent.
        delete m_cells.back();
        m_cells.pop_back();
    }
    while (m_cells.size() < areas.size()) {
        auto* cell = new PlayWriteAreaCell(m_context.model, m_columns);
        m_columns->layout()->addWidget(cell);
        m_cells.push_back(cell);
    }
    const int h = collectionView->viewport()->height();
    for (size_t i = 0; i < m_cells.size(); ++i) {
        m_cells[i]->setFixedHeight(h);
        // Every column is configured, not just the new ones, since an area's index may now stand
        // for another area.
        m_cells[i]->configure(int64_t(i));
    }
}

void PlayWriteViewController::reloadAreaAt(int64_t area) {
    if (auto* cell = areaCell(area)) cell->configure(area);
}

bool PlayWriteViewController::eventFilter(QObject* watched, QEvent* event) {
    // Columns are as tall as the collection.
    if (watched == collectionView->viewport() && event->type() == QEvent::Resize) {
        const int h = collectionView->viewport()->height();
        for (auto* cell : m_cells) cell->setFixedHeight(h);
    }
    // The resize is only observed, so the viewport still handles it.
    return PlayWriteViewControllerBase::eventFilter(watched, event);
}

void PlayWriteViewController::showEditScenePopover(int64_t scene, double x, double y,
                                                   int64_t area) {
    PlayWriteAreaCell* cell = areaCell(area);
    // A column that is missing or scrolled wholly out of sight gets no popover, and editScene
    // stays as it was.
    if (!cell || cell->visibleRegion().isEmpty()) return;
    const int offset = collectionView->horizontalScrollBar()->value();
    // Column coordinates become screen coordinates: a column at 642 in the strip, a point 300 into
    // it and a scroll of 200 put the anchor at 742. performOnControl reads this position, so the
    // move must come first.
    popoverAnchor->move(int(cell->x() + x - offset), int(y + collectionView->y()));
    // Set before the segue, so the scene and area are already known when the popover is made.
    m_context.model.editScene = std::make_pair(scene, area);
    PlayWriteSceneCell* row = cell->sceneTableView->cell(int(scene));
    // A scene without a row passes null, and the popover is then anchored to the screen itself.
    performOnControl(QStringLiteral("EditScenePopoverSegue"), row ? row->settingsButton : nullptr);
}

QPoint PlayWriteViewController::progressAnchor() const {
    return {width() / 2 - 180, collectionView->geometry().center().y()};
}

QPoint PlayWriteViewController::settingsAnchor() const { return {width() / 2 - 200, height() / 2}; }

}  // namespace Plendra
