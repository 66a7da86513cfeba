/*
 * Builds the phone's chooser as a scrolled grid of four sections, each a title across the full
 * width followed by rows of four cells. reloadData makes the cells and records each with its
 * section and row in m_items, the table that taps, long presses and lookups search. The event
 * filter times each press: an early release goes to didSelectItem, which tells the model and then
 * performs the segue, while the timer leads to handleLongPressAt, which acts on favourites only. A
 * deletion removes the same position from the store and the model's list, then rebuilds the grid.
 */
#include "EffectEditors/Views/EffectSelectionViewControllerPhone.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "Controls/Views/AppPictures.h"
#include "Controls/Views/TessaroGradientView.h"
#include "Controls/Views/TessaroLabel.h"
#include "EffectEditors/EffectSelectionViewModel.h"
#include "EffectEditors/Views/EffectCell.h"
#include "EffectEditors/Views/EffectTitleReusableView.h"
#include "EffectEditors/Views/FavoriteEffectCell.h"
#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/PopoverClose.h"
#include "Presentation/Views/WholeContentScrollArea.h"
#include "Store/ProjectManager.h"

namespace Plendra {

namespace {

// Four cells a row fit the phone's 390-point width with the popover's margins.
constexpr int cellSide = 84;
// Used both as the span of a title and to turn an item's number into its grid row and column, so
// the two stay in step.
constexpr int columns = 4;
// The picture, the gradient and a name of two lines stack inside a cell without crossing.
constexpr int imageSide = 44, pictureSide = 30, cellMargin = 1;

QString text(const char* key) { return QString::fromStdString(localizedText(key)); }

// An effect picture: the named image on the section's colour, a round dark border.
void showEffectImage(QLabel* label, const std::string& image, const QColor& background) {
    label->setText(QString::fromStdString(image));
    // As a dynamic property the name can still be read from the label once it shows a pixmap.
    label->setProperty("imageName", QString::fromStdString(image));
    label->setAlignment(Qt::AlignCenter);
    // A pixel ratio of 2 asks for up to 60 pixels across 30 logical ones, which keeps the picture
    // sharp on dense screens.
    label->setPixmap(AppPictures::picture(image, {pictureSide, pictureSide})
                         .pixmap(QSize(pictureSide, pictureSide), 2.0));
    label->setFixedSize(imageSide, imageSide);
    // A radius of half the side, 22 for 44, turns the square label into a circle.
    label->setStyleSheet(QStringLiteral("background: %1; border: 1px solid rgb(51, 51, 51); "
                                        "border-radius: %2px; font-size: 9px;")
                             .arg(background.name())
                             .arg(imageSide / 2));
}

// A name whose longest word is wider than the cell is drawn smaller, down to three quarters,
// rather than cut.
void fitName(QLabel* name) {
    const int room = cellSide - 2 * cellMargin;
    int wide = 0;
    for (const QString& word : name->text().split(QLatin1Char(' ')))
        wide = std::max(wide, name->fontMetrics().horizontalAdvance(word));
    if (wide <= room) return;
    QFont smaller = name->font();
    // The room is 82: a longest word 100 wide scales the font by 0.82, while one 120 wide would
    // need 0.68 and stops at 0.75.
    smaller.setPointSizeF(smaller.pointSizeF() * std::max(0.75, double(room) / wide));
    name->setFont(smaller);
}

}  // namespace

// The base is given no favourites store, which hides its favourites button; this class keeps the
// store itself for deletions. The base's layout stays in use and takes the scroll area.
EffectSelectionViewControllerPhone::EffectSelectionViewControllerPhone(
    EffectSelectionViewModel& model, ProjectManager& store, PerformSegue performSegue,
    QWidget* parent)
    : EffectSelectionViewController(model, nullptr, parent),
      m_store(store),
      m_performSegue(std::move(performSegue)) {
    setObjectName(QStringLiteral("EffectSelectionPhone"));
    // The phone shows its sections in place of the tablet's buttons.
    for (auto* b :
         {basicButton, rainbowButton, chaserButton, curveButton, sparklerButton, matrixButton})
        b->hide();
    layout()->setContentsMargins(0, 0, 0, 0);
    // Many favourites, or a phone on its side, give the sections more height than the window.
    auto* scroll = new WholeContentScrollArea(this);
    scroll->setObjectName(QStringLiteral("collectionScroll"));
    collectionView = new QWidget;
    collectionView->setObjectName(QStringLiteral("collectionView"));
    scroll->setWidget(collectionView);
    layout()->addWidget(scroll);
    m_press.setSingleShot(true);
    m_press.setInterval(minimumPressDurationMs);
    connect(&m_press, &QTimer::timeout, this, [this] {
        // Set before the handler runs, so that the release ending this press is not taken for a
        // tap.
        m_longPressed = true;
        handleLongPressAt(m_pressAt);
    });
    // The favourites must be loaded before reloadData counts them and makes their cells.
    m_model.reloadFavorites();
    reloadData();
}

// Null means that the section has no fixed list, which holds for the favourites (3) and for any
// number out of range; callers tell these two apart themselves.
const std::vector<EffectType>* EffectSelectionViewControllerPhone::section(int s) const {
    switch (s) {
        case 0:
            return &staticEffects;
        case 1:
            return &dynamicEffects;
        case 2:
            return &matrixEffects;
        default:
            return nullptr;
    }
}

int EffectSelectionViewControllerPhone::numberOfItems(int s) const {
    if (const auto* list = section(s)) return int(list->size());
    return s == 3 ? int(m_model.favoriteCount()) : 0;
}

QString EffectSelectionViewControllerPhone::headerTitle(int s) {
    static const char* const titles[] = {"Static Effects", "Dynamic Effects", "Matrix Effects",
                                         "Favorite Effects"};
    return s >= 0 && s < 4 ? QString::fromLatin1(titles[s]) : QString();
}

EffectTitleReusableView* EffectSelectionViewControllerPhone::header(int s) const {
    // A title that has been destroyed reads as null through its QPointer, just as an index out of
    // range does.
    return s >= 0 && size_t(s) < m_headers.size() ? m_headers[size_t(s)].data() : nullptr;
}

QWidget* EffectSelectionViewControllerPhone::cellAt(int s, int row) const {
    for (const auto& item : m_items)
        if (item.section == s && item.row == row) return item.cell;
    return nullptr;
}

QWidget* EffectSelectionViewControllerPhone::makeEffectCell(int s, EffectType type) {
    auto* cell = new EffectCell(collectionView);
    cell->setFixedSize(cellSide, cellSide);
    // Indexed by section, so this function may be called only for sections 0 to 2; reloadData
    // ensures it by asking section() first.
    static const QColor backgrounds[] = {QColor(221, 221, 221), QColor(255, 169, 147),
                                         QColor(222, 184, 255)};
    // All matrix effects share one picture; for the others the lowercased name makes the key, so a
    // name "Rainbow" would give "rainbow_L".
    const std::string image =
        s == 2 ? std::string("matrix_L")
               : QString::fromStdString(EffectTypes::name(type)).toLower().toStdString() + "_L";
    showEffectImage(cell->effectImage, image, backgrounds[s]);
    cell->effectName->setText(QString::fromStdString(EffectTypes::name(type)));
    fitName(cell->effectName);
    return cell;
}

QWidget* EffectSelectionViewControllerPhone::makeFavoriteCell(size_t row) {
    const auto& record = m_model.favoriteLayersCellVM[row];
    auto* cell = new FavoriteEffectCell(collectionView);
    cell->setFixedSize(cellSide, cellSide);
    // Type indices 0 to 4 have pictures of their own; any other index, a negative one included,
    // falls back to the matrix picture.
    const std::string image = record.typeIndex >= 0 && record.typeIndex < 5
                                  ? EffectTypes::imageName(record.typeIndex) + "_L"
                                  : std::string("matrix_L");
    showEffectImage(cell->effectImage, image, QColor(221, 221, 221));
    cell->gradientView->setGradientColors(record.colors);
    cell->gradientView->setStyleSheet(QStringLiteral("border: 1px solid rgb(51, 51, 51);"));
    cell->effectName->setText(QString::fromStdString(record.name));
    fitName(cell->effectName);
    return cell;
}

// Old cells and titles go through deleteLater, so one whose event is still being handled is not
// destroyed under it. Clearing the tables at once keeps the lookups from finding them in the
// meantime.
void EffectSelectionViewControllerPhone::reloadData() {
    for (auto& item : m_items)
        if (item.cell) item.cell->deleteLater();
    for (auto& h : m_headers)
        if (h) h->deleteLater();
    m_items.clear();
    m_headers.clear();
    // A widget accepts no second layout while it has one, so the old grid goes immediately;
    // deleting a layout leaves its widgets alone.
    delete collectionView->layout();
    auto* grid = new QGridLayout(collectionView);
    grid->setContentsMargins(4, 4, 4, 4);
    int line = 0;
    for (int s = 0; s < numberOfSections(); ++s) {
        auto* title = new EffectTitleReusableView(collectionView);
        title->headerTitle->setText(headerTitle(s));
        grid->addWidget(title, line++, 0, 1, columns);
        m_headers.emplace_back(title);
        const int n = numberOfItems(s);
        for (int r = 0; r < n; ++r) {
            QWidget* cell = nullptr;
            if (const auto* list = section(s))
                cell = makeEffectCell(s, (*list)[size_t(r)]);
            else if (size_t(r) < m_model.favoriteLayersCellVM.size())
                cell = makeFavoriteCell(size_t(r));
            else  // a record the list does not hold shows as an empty cell
                cell = new QWidget(collectionView);
            cell->installEventFilter(this);
            // Item 5 lands one row below the section's first, in column 1.
            grid->addWidget(cell, line + r / columns, r % columns);
            m_items.push_back({s, r, cell});
        }
        // Rounds up to whole rows: 8 items take 2 rows, 1 item takes 1, and an empty section takes
        // none, so the next title follows directly.
        line += (n + columns - 1) / columns;
    }
    // The empty row after the last one takes the spare height, which keeps the sections together
    // at the top.
    grid->setRowStretch(line, 1);
}

// The point is in collectionView's coordinates, those of the cells' geometry. Margins, gaps and
// titles belong to no cell and give nullopt.
std::optional<std::pair<int, int>> EffectSelectionViewControllerPhone::indexPathAt(
    QPoint at) const {
    for (const auto& item : m_items)
        if (item.cell && item.cell->geometry().contains(at))
            return std::make_pair(item.section, item.row);
    return std::nullopt;
}

// An invalid section or row returns before the segue, so the segue runs only after the model has
// been given a choice. This also makes a tap on an empty favourite cell do nothing.
void EffectSelectionViewControllerPhone::didSelectItem(int s, int row) {
    if (const auto* list = section(s)) {
        if (row < 0 || size_t(row) >= list->size()) return;
        m_model.chooseEffect((*list)[size_t(row)]);
    } else if (s == 3) {
        if (row < 0 || size_t(row) >= m_model.favoriteLayersCellVM.size()) return;
        m_model.applyFavorite(size_t(row));
    } else {
        return;
    }
    if (m_performSegue) m_performSegue(effectCreatedSegue, this);
}

void EffectSelectionViewControllerPhone::handleLongPressAt(QPoint at) {
    const auto path = indexPathAt(at);
    if (path && path->first == 3) offerFavoriteDeletion(path->second);
}

void EffectSelectionViewControllerPhone::offerFavoriteDeletion(int row) {
    // The popup holding the chooser would shut as the question shows, taking it along.
    auto hold = holdPopoverOpen(this);
    auto* alert = new QMessageBox(this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowTitle(text("Delete Favorite Effect"));
    alert->setText(text("Delete Favorite Effect"));
    auto* remove = alert->addButton(text("Delete"), QMessageBox::AcceptRole);
    alert->addButton(text("Cancel"), QMessageBox::RejectRole);
    QPointer<EffectSelectionViewControllerPhone> self(this);
    connect(remove, &QPushButton::clicked, this, [self, row] {
        // The question does not block, so the list may have changed since it was opened; the row
        // is checked again when the answer comes.
        if (!self || row < 0 || size_t(row) >= self->m_model.favoriteLayersCellVM.size()) return;
        self->m_store.deleteFavoriteLayer(size_t(row));
        auto& records = self->m_model.favoriteLayersCellVM;
        // Store and model are indexed alike, so the same row has to leave both; the rebuild then
        // renumbers the remaining cells.
        records.erase(records.begin() + row);
        self->reloadData();
    });
    // Held in a QPointer, this becomes null by itself once the closed alert is deleted.
    deleteAlert = alert;
    releasePopoverWith(hold, alert, this);
    // Kept up, the popup would take the question's clicks and keys.
    stepAsideUnder(this, alert);
    alert->open();
}

bool EffectSelectionViewControllerPhone::eventFilter(QObject* watched, QEvent* e) {
    auto* cell = qobject_cast<QWidget*>(watched);
    if (!cell || !collectionView->isAncestorOf(cell)) return false;
    if (e->type() == QEvent::MouseButtonPress) {
        m_longPressed = false;
        // The cell's centre stands for the press, already in the collection's coordinates, so the
        // later lookup finds this same cell wherever in it the finger was.
        m_pressAt = cell->geometry().center();
        m_press.start();
    } else if (e->type() == QEvent::MouseButtonRelease) {
        m_press.stop();
        // A long press was its own gesture, not a tap.
        if (!m_longPressed)
            for (const auto& item : m_items)
                if (item.cell == cell) {
                    // The loop ends right after this call, so it does not walk on through m_items
                    // if the segue has rebuilt the list.
                    didSelectItem(item.section, item.row);
                    break;
                }
        m_longPressed = false;
    }
    // The events are only observed; returning false lets the cell handle them as well.
    return false;
}

}  // namespace Plendra
