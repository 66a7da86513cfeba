#pragma once

#include <QHeaderView>
#include <QTableWidget>

namespace Plendra {

// The lists of these screens: one column of widget rows, no headers, grid,
// frame or item selection.
class PlainRowList {
public:
    static void apply(QTableWidget* table) {
        table->setColumnCount(1);
        table->horizontalHeader()->hide();
        table->horizontalHeader()->setStretchLastSection(true);
        table->verticalHeader()->hide();
        table->setShowGrid(false);
        table->setFrameShape(QFrame::NoFrame);
        table->setSelectionMode(QAbstractItemView::NoSelection);
    }
};

}  // namespace Plendra
