/*
 * Shows the matrix arrangements as a list of pictures with names and applies the one clicked. A
 * click hands its row to pick(), which turns it into an arrangement, writes that to the shared
 * property view model, has the model apply it, and then removes the list from the screen.
 */
#include "Patch/Views/MatrixArrangementTableViewController.h"

#include <QVBoxLayout>

#include "Patch/FixturePropertyViewModel.h"
#include "Patch/Views/MatrixArrangementRowsModel.h"
#include "Presentation/Views/PopoverClose.h"
#include "Presentation/Views/Presenter.h"

namespace Plendra {

MatrixArrangementTableViewController::MatrixArrangementTableViewController(
    FixturePropertyViewModel& model, Idiom idiom, QWidget* parent)
    : QWidget(parent), m_model(model), m_idiom(idiom) {
    setObjectName(QStringLiteral("MatrixArrangementTableViewController"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    rows = new MatrixArrangementRowsModel(this);
    tableView = new QListView(this);
    tableView->setObjectName(QStringLiteral("MatrixArrangementCell"));
    tableView->setModel(rows);
    tableView->setIconSize(QSize(120, 60));
    tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableView->setUniformItemSizes(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tableView);
    setMinimumSize(preferredWidth, preferredHeight);
    connect(tableView, &QListView::clicked, this,
            [this](const QModelIndex& index) { pick(index.row()); });
}

// A row with no arrangement is ignored and leaves the list open. Otherwise the value is stored
// before changeMatrixArrangement(), which takes no argument and so depends on it.
void MatrixArrangementTableViewController::pick(int row) {
    const auto type = MatrixArrangements::fromRow(row);
    if (!type) return;
    m_model.matrixArrangement = *type;
    m_model.changeMatrixArrangement();
    auto* stack = qobject_cast<NavigationStack*>(parentWidget());
    // Popping takes off whatever is on top, so it is done only when this list is that page and the
    // stack is its direct parent. In every other case, even on the phone, the enclosing popover is
    // closed.
    if (m_idiom == Idiom::Tablet || !stack || stack->top() != this)
        closeEnclosingPopover(this);
    else
        stack->pop();
}

}  // namespace Plendra
