/*
 * Shows one property's values in a list and passes the picked row to the value list object, which
 * accepts or refuses it. The popover kind gets its labels from its opener and closes its popover
 * after a pick; the pushed kind fills itself and pops itself off the navigation stack. A refused
 * pick leaves the list open.
 */
#include "Patch/Views/FixturePropertyValuesList.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "Patch/FixturePropertyViewModel.h"
#include "Presentation/Views/PopoverClose.h"
#include "Presentation/Views/Presenter.h"

namespace Plendra {

FixturePropertyValuesList::FixturePropertyValuesList(FixturePropertyViewModel& model, Kind kind,
                                                     QWidget* parent)
    : QWidget(parent), m_list(model), m_kind(kind) {
    rows = new QStringListModel(this);
    tableView = new QListView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setModel(rows);
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView->setUniformItemSizes(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tableView);
    // Only the pushed kind has rows from the start; a popover list stays empty until
    // setFixturePropertiesData is called.
    if (kind == Kind::Pushed) {
        // The values, then the filler rows that carry none.
        QStringList labels;
        for (size_t r = 0; r < m_list.rowsInSection(0); ++r)
            labels << QString::fromStdString(m_list.label(0, int64_t(r)));
        for (int r = 0; r < FixturePropertyValueList::kFillerRows; ++r) labels << QString();
        rows->setStringList(labels);
        setMinimumSize(int(FixturePropertyValueList::kPreferredWidth),
                       int(FixturePropertyValueList::kPreferredHeight));
    }
    connect(tableView, &QListView::clicked, this,
            [this](const QModelIndex& index) { pick(index.row()); });
    tableView->installEventFilter(this);
}

bool FixturePropertyValuesList::eventFilter(QObject* watched, QEvent* event) {
    // Return picks the row the arrows chose, as a click does; not the first row the list
    // makes current, unchosen, as it takes the focus.
    if (watched == tableView && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = tableView->currentIndex();
        // Auto-repeat is left out so that holding Return does not pick again and again.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !key->isAutoRepeat() &&
            tableView->selectionModel()->isSelected(current)) {
            pick(current.row());
            // Consumed, so the list view does not act on the same key press too.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FixturePropertyValuesList::setFixturePropertiesData(const std::vector<std::string>& labels) {
    QStringList list;
    for (const auto& l : labels) list << QString::fromStdString(l);
    rows->setStringList(list);
}

int FixturePropertyValuesList::preferredHeight(int viewHeight) const {
    // Counts the rows now in the list, so the labels must be set before the height is asked for.
    return int(FixturePropertyValueList::popoverHeight(size_t(rows->rowCount()), viewHeight));
}

void FixturePropertyValuesList::pick(int row) {
    if (m_kind == Kind::Popover) {
        if (!m_list.pickPopoverRow(row, size_t(rows->rowCount()))) return;
        closeEnclosingPopover(this);
        return;
    }
    // Rows past the values are fillers: with three values, rows 0 to 2 can be picked and row 3 is
    // ignored.
    const int values = int(m_list.rowsInSection(0));
    if (row >= values || !m_list.pickPushedRow(0, row)) return;
    // pop() takes off whatever is on top, so a pick that arrives when another view is there must
    // not reach it.
    if (auto* stack = qobject_cast<NavigationStack*>(parentWidget()); stack && stack->top() == this)
        stack->pop();
}

}  // namespace Plendra
