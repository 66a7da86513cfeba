/*
 * Lists the model's triggers and forwards adding, choosing and deleting to the model. Row numbers
 * in the list are used directly as row numbers in the model, so both have to keep the same order
 * and length. The model is always changed first, then the list, and the editor is opened last.
 * Deletion from the context menu goes through a question that answers later by signal.
 */
#include "Timeline/Views/CalendarTriggeringTableViewController.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "Timeline/CalendarTriggeringViewModel.h"

namespace Plendra {

namespace {
QString text(const char* key) { return QString::fromStdString(localizedText(key)); }
}  // namespace

CalendarTriggeringCell::CalendarTriggeringCell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CalendarTriggeringCell"));
    auto* layout = new QVBoxLayout(this);
    dateLabel = new QLabel(this);
    dateRangeLabel = new QLabel(this);
    dateRangeLabel->setStyleSheet(QStringLiteral("color: rgb(87, 87, 87)"));
    layout->addWidget(dateLabel);
    layout->addWidget(dateRangeLabel);
}

CalendarTriggeringTableViewController::CalendarTriggeringTableViewController(
    CalendarTriggeringViewModel& model, Links links, QWidget* parent)
    : QWidget(parent), m_model(model), m_links(std::move(links)) {
    setObjectName(QStringLiteral("CalendarTriggeringScreen"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    cancelButton = new QPushButton(text("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    addButton = new QPushButton(QStringLiteral("+"), this);
    addButton->setObjectName(QStringLiteral("addCalendarTrigger"));
    header->addWidget(cancelButton);
    header->addStretch(1);
    header->addWidget(addButton);
    tableView = new QListWidget(this);
    tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addLayout(header);
    layout->addWidget(tableView, 1);
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        if (m_links.dismiss) m_links.dismiss();
    });
    connect(addButton, &QPushButton::clicked, this, [this] { addCalendarTrigger(); });
    connect(tableView, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { selectRow(tableView->row(item)); });
    connect(tableView, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { contextMenuAt(at); });
    // Comes last because it fills tableView, which has to exist by then.
    reloadData();
}

void CalendarTriggeringTableViewController::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Refreshes the texts whenever the list is shown again, for example after a trigger was
    // changed in the editor.
    reloadData();
}

CalendarTriggeringCell* CalendarTriggeringTableViewController::cellAt(int row) const {
    // A row out of range yields a null item and so a null cell. The returned cell belongs to the
    // list and does not outlast the next reloadData.
    auto* item = tableView->item(row);
    return item ? qobject_cast<CalendarTriggeringCell*>(tableView->itemWidget(item)) : nullptr;
}

void CalendarTriggeringTableViewController::reloadData() {
    // Removes the items together with their cells, so the selection is lost as well.
    tableView->clear();
    for (size_t row = 0; row < m_model.count(); ++row) {
        const auto texts = m_model.rowTexts(row);
        auto* cell = new CalendarTriggeringCell;
        cell->dateLabel->setText(QString::fromStdString(texts.dateLine));
        cell->dateRangeLabel->setText(QString::fromStdString(texts.rangeLine));
        // Constructing the item with the list as parent appends it, which keeps the rows in model
        // order.
        auto* item = new QListWidgetItem(tableView);
        // The list takes a row's height from its item and not from the widget on it, so the hint
        // is read once both labels have their text.
        item->setSizeHint(cell->sizeHint());
        // The list takes ownership of the cell here, which is why it was created without a parent.
        tableView->setItemWidget(item, cell);
    }
}

void CalendarTriggeringTableViewController::addCalendarTrigger() {
    // The model returns null without a scene or a store; then neither the list nor the editor is
    // touched.
    if (!m_model.createCalendarTrigger()) return;
    reloadData();
    if (m_links.openEditor) m_links.openEditor();
}

void CalendarTriggeringTableViewController::selectRow(int row) {
    if (row < 0 || size_t(row) >= m_model.count()) return;
    // Loads the trigger into the editor model before the editor is shown on it.
    m_model.selectCalendarTrigger(size_t(row));
    if (m_links.openEditor) m_links.openEditor();
}

void CalendarTriggeringTableViewController::deleteCalendarTrigger(int row) {
    if (row < 0 || !m_model.deleteCalendarTrigger(size_t(row))) return;
    // Runs only once the model has removed the trigger, so the rows below move up in both.
    // takeItem hands ownership to the caller, hence the delete.
    delete tableView->takeItem(row);
}

QMessageBox* CalendarTriggeringTableViewController::contextMenuAt(QPoint pointInTable) {
    // The point is taken in the list's viewport, where the rows lie.
    const QPoint at = tableView->viewport()->mapFrom(tableView, pointInTable);
    QListWidgetItem* item = tableView->itemAt(at);
    if (!item) return nullptr;
    const QRect frame = tableView->visualItemRect(item);
    // The edge pixels of a row do not count: a row from 40 to 79 accepts 41 to 78.
    if (at.y() <= frame.top() || at.y() >= frame.bottom()) return nullptr;
    // Keeps a single question open. The alert deletes itself on closing, and the QPointer then
    // becomes null, so deleteAlert does not return a dangling pointer.
    if (m_alert) m_alert->close();
    m_alert = new QMessageBox(QMessageBox::NoIcon, text("Delete this calendar trigger"), QString(),
                              QMessageBox::NoButton, this);
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    m_alert->addButton(text("Cancel"), QMessageBox::RejectRole);
    auto* remove = m_alert->addButton(text("Delete"), QMessageBox::AcceptRole);
    // The row is found again when the answer comes: the list may have changed.
    auto* chosen = item;
    // The pointer is only compared with the current items and not followed, since a reload may
    // have deleted the item in the meantime.
    connect(remove, &QPushButton::clicked, this, [this, chosen] {
        for (int r = 0; r < tableView->count(); ++r)
            if (tableView->item(r) == chosen) deleteCalendarTrigger(r);
    });
    // Returns at once without waiting for an answer; the deletion happens in the handler above.
    m_alert->open();
    return m_alert;
}

}  // namespace Plendra
