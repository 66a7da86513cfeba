/*
 * Runs the custom fixture editor: buttons, keys and drags change the CustomFixtureViewModel, and
 * refresh then brings the table, total, title and Accept button back in line with it. A change to
 * the list that is not followed by refresh leaves the row mapping and sizes stale. While a row is
 * being dragged the model only records the steps, and the screen catches up when the drag ends.
 * The screen is normally placed on a navigation stack by pushOnto, and it resizes that stack as
 * the list grows or shrinks.
 */
#include "Patch/Views/CustomFixtureViewController.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QVBoxLayout>

#include "Controls/Views/TessaroImageButton.h"
#include "Ground/LocalizedTexts.h"
#include "Patch/Views/CustomFixtureChannelCell.h"
#include "Patch/Views/CustomFixtureDragDelegate.h"
#include "Patch/Views/CustomFixtureRowsModel.h"
#include "Presentation/Views/PopoverClose.h"
#include "Presentation/Views/Presenter.h"
#include "Reorderkit/Reorderkit.h"
#include "Writers/FixtureTypeString.h"

namespace Plendra {

namespace {

// The kind's letters on a round badge 40 points wide, at `ratio` pixels per point.
QPixmap kindPicture(CHANNEL_TYPE kind, qreal ratio) {
    // At ratio 2 this is 80 by 80 pixels. The device pixel ratio is set before the painter opens,
    // so the drawing below still uses 40-point coordinates.
    QPixmap picture(QSize(40, 40) * ratio);
    picture.setDevicePixelRatio(ratio);
    // A new pixmap's pixels are undefined until filled.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(87, 87, 87), 2));
    // The pen reaches 1 point beyond the outline, so the ring spans 1 to 39 and is not clipped at
    // the edge.
    p.drawEllipse(QRectF(2, 2, 36, 36));
    p.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter,
               QString::fromStdString(fixtureTypeString({kind})));
    return picture;
}

// The buttons' pictures, one a scale as the app's own pictures have: a 2x screen draws its own.
QIcon kindIcon(CHANNEL_TYPE kind) {
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) icon.addPixmap(kindPicture(kind, ratio));
    return icon;
}

}  // namespace

CustomFixtureViewController::CustomFixtureViewController(AddFixtureViewModel& add,
                                                         ProjectManager& manager, double viewHeight,
                                                         QWidget* parent)
    : QWidget(parent), model(add, manager) {
    setObjectName(QStringLiteral("CustomFixtureViewController"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    // The loop below uses one index for name, kind and button, so this order has to match
    // CustomFixtureViewModel::buttonKinds and the named pointers assigned after it.
    static constexpr const char* names[] = {"redChannelButton",       "greenChannelButton",
                                            "blueChannelButton",      "dimmerChannelButton",
                                            "otherChannelButton",     "coldWhiteChannelButton",
                                            "warmWhiteChannelButton", "whiteChannelButton",
                                            "amberChannelButton",     "temperatureChannelButton"};
    auto* kinds = new QGridLayout;
    const auto& kindList = CustomFixtureViewModel::buttonKinds();
    for (size_t i = 0; i < channelButtons.size(); ++i) {
        auto* b = new TessaroImageButton(this);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->setIcon(kindIcon(kindList[i]));
        b->setIconSize(QSize(40, 40));
        b->setFixedSize(48, 48);
        b->setToolTip(QString::fromStdString(fixtureTypeString({kindList[i]})));
        // The button passes itself along, because addChannel finds the kind by comparing pointers.
        connect(b, &QPushButton::clicked, this, [this, b] { addChannel(b); });
        kinds->addWidget(b, int(i / 5), int(i % 5));
        channelButtons[i] = b;
    }
    redChannelButton = channelButtons[0], greenChannelButton = channelButtons[1];
    blueChannelButton = channelButtons[2], dimmerChannelButton = channelButtons[3];
    otherChannelButton = channelButtons[4], coldWhiteChannelButton = channelButtons[5];
    warmWhiteChannelButton = channelButtons[6], whiteChannelButton = channelButtons[7];
    amberChannelButton = channelButtons[8], temperatureChannelButton = channelButtons[9];

    cancelButton = new QPushButton(QString::fromStdString(localizedText("Cancel")), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    acceptButton = new QPushButton(QString::fromStdString(localizedText("Accept")), this);
    acceptButton->setObjectName(QStringLiteral("acceptButton"));
    titleLabel = new QLabel(this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    channelTotalLabel = new QLabel(this);
    channelTotalLabel->setObjectName(QStringLiteral("channelTotalLabel"));

    rows = new CustomFixtureRowsModel(model, this);
    customFixtureTableView = new QTableView(this);
    customFixtureTableView->setObjectName(QStringLiteral("customFixtureTableView"));
    customFixtureTableView->setModel(rows);
    // The table does not take ownership of a delegate, so the cell painter gets the table as its
    // parent.
    customFixtureTableView->setItemDelegate(new CustomFixtureChannelCell(customFixtureTableView));
    customFixtureTableView->horizontalHeader()->hide();
    customFixtureTableView->verticalHeader()->hide();
    customFixtureTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    customFixtureTableView->setShowGrid(false);
    customFixtureTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    customFixtureTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    customFixtureTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Swipe-to-delete on the desktop: the row's context menu and the Delete key.
    auto* remove = new QAction(QString::fromStdString(localizedText("Delete")), this);
    remove->setShortcut(QKeySequence::Delete);
    // One row a press, as one swipe takes one: a key held down deletes no more.
    remove->setAutoRepeat(false);
    // The key works only while the table itself has the focus, not from elsewhere on the screen.
    remove->setShortcutContext(Qt::WidgetShortcut);
    // Only a row the designer chose: the table makes its first row current as it takes the
    // focus, unselected.
    connect(remove, &QAction::triggered, this, [this] {
        const QModelIndex current = customFixtureTableView->currentIndex();
        if (customFixtureTableView->selectionModel()->isSelected(current)) deleteRow(current.row());
    });
    // This policy builds the menu from the table's own actions, so the one action serves both the
    // menu and the key.
    customFixtureTableView->setContextMenuPolicy(Qt::ActionsContextMenu);
    customFixtureTableView->addAction(remove);
    Reorderkit::setDragable(customFixtureTableView, true);
    Reorderkit::setDragableDelegate(customFixtureTableView, new CustomFixtureDragDelegate(this));

    auto* top = new QHBoxLayout;
    top->addWidget(cancelButton);
    top->addStretch(1);
    top->addWidget(titleLabel);
    top->addWidget(channelTotalLabel);
    top->addStretch(1);
    top->addWidget(acceptButton);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addLayout(kinds);
    column->addWidget(customFixtureTableView);
    column->addStretch(1);
    connect(cancelButton, &QPushButton::clicked, this, &CustomFixtureViewController::cancelPressed);
    connect(acceptButton, &QPushButton::clicked, this, &CustomFixtureViewController::acceptPressed);

    // Has to come before the row height is read, since the model is told here how much height it
    // has. The header's section size then fixes the height of the rows.
    model.load(viewHeight);
    customFixtureTableView->verticalHeader()->setDefaultSectionSize(int(model.rowHeight));
    // An empty list from the start: " (0 ch.)" and no accept until a channel is added.
    refresh();
}

CustomFixtureViewController* CustomFixtureViewController::pushOnto(QWidget* from,
                                                                   AddFixtureViewModel& add,
                                                                   ProjectManager& manager) {
    NavigationStack* stack = nullptr;
    // Starts at `from` itself and climbs, so the nearest enclosing stack wins; without one nothing
    // is created and null is returned.
    for (QWidget* w = from; w && !stack; w = w->parentWidget())
        stack = qobject_cast<NavigationStack*>(w);
    if (!stack) return nullptr;
    // A stack in a popover is measured by the window the popover belongs to, otherwise by its own
    // window.
    const QWidget* over = stack->window()->parentWidget()
                              ? stack->window()->parentWidget()->window()
                              : stack->window();
    // The height is never taken below 330: a 300-high window counts as 330, a 768-high one as 768.
    // The screen has no parent yet, so the constructor's refresh sizes the table but no stack.
    auto* screen = new CustomFixtureViewController(add, manager, std::max(330, over->height()));
    stack->push(screen);
    return screen;
}

void CustomFixtureViewController::addChannel(QObject* sender) {
    // At the limit a press is ignored, with the list and the labels left as they are.
    if (model.count() >= CustomFixtureViewModel::kMaxChannels) return;
    // Stays empty when the sender is none of the ten buttons, and is handed to the model that way.
    std::optional<CHANNEL_TYPE> kind;
    for (size_t i = 0; i < channelButtons.size(); ++i)
        if (sender == channelButtons[i]) kind = CustomFixtureViewModel::buttonKinds()[i];
    model.addChannel(kind);
    refresh();
}

void CustomFixtureViewController::deleteRow(int row) {
    // A table without a current row reports -1, which must be caught before the cast to an
    // unsigned index. When the model refuses the row there is nothing to refresh.
    if (row < 0 || !model.deleteRow(size_t(row))) return;
    refresh();
}

void CustomFixtureViewController::refresh() {
    // Resets the mapping to the list's present length and order before anything else is updated.
    rows->reload();
    applySizes();
    channelTotalLabel->setText(QString::fromStdString(model.channelTotalText()));
    acceptButton->setEnabled(model.acceptEnabled());
    setWindowTitle(QString::fromStdString(model.title()));
    // Copies the window title just set, so the two read the same.
    titleLabel->setText(windowTitle());
}

QSize CustomFixtureViewController::preferredContentSize() const {
    const auto s = model.preferredContentSize();
    return QSize(int(s.width), int(s.height));
}

void CustomFixtureViewController::applySizes() {
    // An empty list still gets the height of one row: a tableHeight of 0 with rows of 44 gives 44.
    customFixtureTableView->setFixedHeight(
        std::max(int(model.rowHeight), int(model.tableHeight())));
    // Only when the screen sits directly in a stack. The width is kept, and the height follows the
    // content but not below the stack's minimum.
    if (auto* stack = qobject_cast<NavigationStack*>(parentWidget()))
        stack->resize(stack->width(),
                      std::max(stack->minimumHeight(), preferredContentSize().height()));
}

void CustomFixtureViewController::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Sizes are applied again as the screen is hidden; if it has already left the stack, only the
    // table's height is set.
    applySizes();
}

bool CustomFixtureViewController::canDragCellTo(int row) const {
    // A negative row is refused before the cast, which would turn it into a huge index.
    return row >= 0 && model.canDragCellTo(size_t(row));
}

void CustomFixtureViewController::dragCellFrom(int from, int to) {
    // Only the model hears of the step. Refreshing here would reset the mapping and undo the move
    // shown on screen.
    if (from >= 0 && to >= 0) model.dragCellFrom(size_t(from), size_t(to));
}

void CustomFixtureViewController::endDragCellTo(std::optional<int> row) {
    // Read first, because ending the drag can change the answer.
    const bool moved = model.isRecordingDrag();
    std::optional<size_t> target;
    if (row && *row >= 0) target = size_t(*row);
    model.endDragCellTo(target);
    // The list may have a new order now, so the mapping is rebuilt from it; when no drag was being
    // recorded the table keeps its selection.
    if (moved) refresh();
}

void CustomFixtureViewController::cancelPressed() {
    // Comes before the close, while this screen and its model are certain to exist.
    model.cancel();
    closeEnclosingPopover(this);
}

void CustomFixtureViewController::acceptPressed() {
    // Checked here as well as on the button, since this method can be called directly.
    if (!model.acceptEnabled()) return;
    model.accept();
    if (auto* stack = qobject_cast<NavigationStack*>(parentWidget()))
        while (stack->count() > 1 && stack->pop()) {
        }
}

}  // namespace Plendra
