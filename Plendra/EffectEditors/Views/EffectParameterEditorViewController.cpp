/*
 * Shows one cell per parameter of the current effect and turns what happens in the cells into
 * updateParameter calls, using a cell's position as the parameter's index. fillCells brings the
 * cells in step with the model's list, and reloadData, run on show, on resize and at the model's
 * request, fills and places them. Percentage and choice cells open a popover, whose answer comes
 * back through popoverValueChanged or curveSelected. A derived screen uses the protected
 * constructor and must create the cell area itself before its first reloadData.
 */
#include "EffectEditors/Views/EffectParameterEditorViewController.h"

#include <QCheckBox>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/TessaroSegmentedControl.h"
#include "Controls/Views/TessaroSliderView.h"
#include "EffectEditors/Views/EffectEditDirectionCell.h"
#include "EffectEditors/Views/EffectListCell.h"
#include "EffectEditors/Views/EffectParameterCell.h"
#include "EffectEditors/Views/EffectSwitchCell.h"

namespace Plendra {

namespace {

// The size is passed along, so the text is not required to end in a null character.
QString text(EffectParameterName name) {
    const auto t = effectParameterText(name);
    return QString::fromLatin1(t.data(), int(t.size()));
}

}  // namespace

EffectParameterEditorViewController::EffectParameterEditorViewController(
    EffectEngine& engine, EffectParameterEditorViewModel& model, QWidget* parent)
    : EffectParameterEditorViewController(engine, model, parent, false) {
    // The area must exist before reloadData, which sizes it and parents the cells to it. Virtual
    // calls made from this constructor reach this class's own makeCell and fillCell, which is why
    // a derived screen goes through the other constructor.
    parameterCollectionView = new QWidget(this);
    parameterCollectionView->setObjectName(QStringLiteral("parameterCollectionView"));
    reloadData();
}

// The unnamed bool is not read; it only tells this overload from the public one.
// parameterCollectionView is still null at the end, so nothing is reloaded here.
EffectParameterEditorViewController::EffectParameterEditorViewController(
    EffectEngine& engine, EffectParameterEditorViewModel& model, QWidget* parent, bool)
    : QWidget(parent), m_engine(engine), m_model(model), m_modelLink(model.attach(*this)) {
    setObjectName(QStringLiteral("EffectParameterEditor"));
    percentPopOver = new QWidget(this);
    curvePopOver = new QWidget(this);
    // These widgets only mark the point a popover is aimed at; didSelectItem moves them to the
    // tapped cell.
    for (auto* anchor : {percentPopOver, curvePopOver}) anchor->setGeometry(0, 0, 1, 1);
}

// A QPointer turns null once its popover is destroyed, so only popovers that still exist are
// dismissed.
EffectParameterEditorViewController::~EffectParameterEditorViewController() {
    if (editParameterPopoverController) dismissPopover(editParameterPopoverController);
    if (curveSelectionController) dismissPopover(curveSelectionController);
}

void EffectParameterEditorViewController::showEvent(QShowEvent*) { reloadData(); }

// The columns are placed by hand and not by a Qt layout, so each new size needs the widths worked
// out again.
void EffectParameterEditorViewController::resizeEvent(QResizeEvent*) { reloadData(); }

// Null for a position past the end of the list, and also for a cell that has been destroyed,
// because m_cells holds QPointers.
EffectParameterPageCell* EffectParameterEditorViewController::cellAt(size_t position) const {
    return position < m_cells.size() ? m_cells[position].data() : nullptr;
}

// Empty for a cell that is no longer in the list, such as a replaced one waiting for deletion, so
// a late tap or change from it is ignored by the callers.
std::optional<size_t> EffectParameterEditorViewController::positionOf(
    const EffectParameterPageCell* cell) const {
    for (size_t p = 0; p < m_cells.size(); ++p)
        if (m_cells[p] == cell) return p;
    return std::nullopt;
}

void EffectParameterEditorViewController::fillCells() {
    const auto names = m_model.parameterNames();
    std::vector<std::pair<EffectParameterName, ParameterStyle>> shown;
    for (size_t p = 0; p < names.size(); ++p) shown.emplace_back(names[p], m_model.style(p));
    if (shown != m_shown || m_cells.size() != shown.size()) {
        for (auto& cell : m_cells)
            if (cell) {
                // Deletion waits for the event loop, so a cell survives even if the reload was
                // started from one of its own handlers. It is hidden at once to keep it from
                // showing beside its replacement meanwhile.
                cell->hide();
                cell->deleteLater();
            }
        m_cells.clear();
        m_shown = shown;
        for (const auto& entry : shown) {
            auto* cell = makeCell(entry.second);
            cell->setParent(parameterCollectionView);
            // The position is looked up at the moment of the tap and not stored in the callback,
            // so m_cells stays the only place that knows the order.
            cell->selected = [this](EffectParameterPageCell* c) {
                if (auto p = positionOf(c)) didSelectItem(*p);
            };
            m_cells.emplace_back(cell);
        }
    }
    const size_t n = m_cells.size();
    for (size_t p = 0; p < n; ++p) {
        fillCell(*m_cells[p], p, text(names[p]), m_model.shownValue(p));
        // Lines stand between columns only: with four cells, positions 0 to 2 show theirs and
        // position 3 hides it.
        if (m_cells[p]->lineView) m_cells[p]->lineView->setVisible(p + 1 != n);
    }
}

// The segments style leaves the switch and falls to the last return, so each path yields a cell.
// The cell has no parent yet; fillCells gives it one straight away.
EffectParameterPageCell* EffectParameterEditorViewController::makeCell(ParameterStyle style) {
    switch (style) {
        case ParameterStyle::percent:
            return new EffectParameterCell;
        case ParameterStyle::choice:
            return new EffectListCell;
        case ParameterStyle::toggle:
            return new EffectSwitchCell;
        case ParameterStyle::segments:
            break;
    }
    return new EffectEditDirectionCell;
}

// The cell's actual type picks the branch, and a type not listed stays unfilled without any error,
// so a new kind of cell has to be added both here and in makeCell.
void EffectParameterEditorViewController::fillCell(EffectParameterPageCell& cell, size_t p,
                                                   const QString& name, int64_t value) {
    if (auto* percent = dynamic_cast<EffectParameterCell*>(&cell)) {
        percent->parameterName->setText(name);
        percent->parameterValue->setText(QString::fromStdString(m_model.shownText(p)));
    } else if (auto* list = dynamic_cast<EffectListCell*>(&cell)) {
        list->parametreName->setText(name);
        list->parameterValue->setText(QString::fromStdString(m_model.shownText(p)));
    } else if (auto* toggle = dynamic_cast<EffectSwitchCell*>(&cell)) {
        // Only a value of 1 turns the switch on; any other number leaves it off.
        toggle->switchControl->setChecked(false);
        if (value == 1) toggle->switchControl->setChecked(true);
        toggle->parametreName->setText(name);
        toggle->delegate = this;
    } else if (auto* direction = dynamic_cast<EffectEditDirectionCell*>(&cell)) {
        direction->directionSegmentedControl->setSelectedSegmentIndex(int(value));
        direction->delegate = this;
        direction->parametreName->setText(name);
    }
}

void EffectParameterEditorViewController::reloadData() {
    parameterCollectionView->setGeometry(rect());
    fillCells();
    const int n = int(m_cells.size());
    // An empty list ends here, before the width is divided by the number of cells.
    if (n == 0) return;
    // n columns and n - 1 one-point gaps fill the width. A column whose control needs more
    // than an equal share (the four direction segments in a narrow panel) takes what it
    // needs; the others share the rest.
    const double total = parameterCollectionView->width() - (n - 1);
    // Example: a width of 303 and four cells give a total of 300 and an equal share of 75. If the
    // third holds segments that need 120, it takes 120 and the other three get (300 - 120) / 3 =
    // 60 each.
    std::vector<double> widths(size_t(n), total / n);
    std::vector<bool> wide(size_t(n), false);
    double taken = 0;
    for (size_t p = 0; p < size_t(n); ++p) {
        const double need = m_cells[p]->minimumSizeHint().width();
        wide[p] = m_cells[p]->style == ParameterStyle::segments && need > total / n;
        if (wide[p]) taken += widths[p] = std::min(need, total);
    }
    // When no column is wide, shared equals n and the equal shares stand. When all are wide, no
    // column reaches the division by zero. The minimum of 1 keeps a column from vanishing if the
    // wide ones use up the width.
    const auto shared = std::count(wide.begin(), wide.end(), false);
    for (size_t p = 0; p < size_t(n); ++p)
        if (!wide[p] && shared < n) widths[p] = std::max(1.0, (total - taken) / double(shared));
    double x = 0;
    for (int p = 0; p < n; ++p) {
        // Both edges are rounded from the running sum, so rounding errors don't add up. A width of
        // 100 with three cells gives shares of 32.67 and columns at 0-33, 34-66 and 67-100, ending
        // exactly on the right edge.
        const int left = int(std::lround(x)), right = int(std::lround(x + widths[size_t(p)]));
        m_cells[size_t(p)]->setGeometry(left, 0, right - left, parameterCollectionView->height());
        m_cells[size_t(p)]->show();
        x += widths[size_t(p)] + 1;
    }
    // An open popover points at its column where the new width has put it.
    if (auto* cell = selectedParameterIndex ? cellAt(*selectedParameterIndex) : nullptr)
        (cell->style == ParameterStyle::percent ? percentPopOver : curvePopOver)
            ->setGeometry(anchorOf(*cell));
}

// A cell's geometry is relative to the cell area while the anchors are children of the page, so
// the area's offset is added. QRectF gives the true middle: for x 61 and width 60 it is 91, where
// the integer QRect centre gives 90.
QRect EffectParameterEditorViewController::anchorOf(const EffectParameterPageCell& cell) const {
    const int x = int(QRectF(cell.geometry()).center().x() + parameterCollectionView->x());
    return {x, parameterCollectionView->y(), 1, 1};
}

// The index is stored first because the prepare step reads it for the popover's starting value,
// and the anchor is moved before the popover is presented on it. An earlier percentage popover is
// dismissed before its pointer is overwritten. Toggle and segments cells do nothing on a tap.
void EffectParameterEditorViewController::didSelectItem(size_t position) {
    auto* cell = cellAt(position);
    if (!cell) return;
    if (cell->style == ParameterStyle::percent) {
        selectedParameterIndex = position;
        percentPopOver->setGeometry(anchorOf(*cell));
        if (editParameterPopoverController) dismissPopover(editParameterPopoverController);
        // The callback may run after this page is gone; the QPointer is then null and the callback
        // just answers true.
        QPointer<EffectParameterEditorViewController> self(this);
        auto* popover = new EditParameterEffectPopoverViewController(nullptr, nullptr, this);
        prepareEditParameterEffectSegue(*popover);
        popover->load();
        presentPopover(popover, percentPopOver, {0, 0},
                       [self] { return self ? self->popoverShouldDismiss() : true; });
    } else if (cell->style == ParameterStyle::choice) {
        selectedParameterIndex = position;
        curvePopOver->setGeometry(anchorOf(*cell));
        openCurveSelection(curvePopOver);
    }
}

// At most one list is tracked: the earlier one is dismissed before the pointer moves to the new
// one. The phone screen opens its list through here too, with its own anchor.
void EffectParameterEditorViewController::openCurveSelection(QWidget* anchor) {
    if (curveSelectionController) dismissPopover(curveSelectionController);
    auto* list = new CurveSelectionViewController(m_engine);
    prepareCurveSelectorSegue(*list);
    presentPopover(list, anchor, {0, 0});
}

void EffectParameterEditorViewController::prepareEditParameterEffectSegue(
    EditParameterEffectPopoverViewController& destination) {
    editParameterPopoverController = &destination;
    destination.value = int(m_model.shownValue(selectedParameterIndex.value_or(0)));
}

void EffectParameterEditorViewController::prepareCurveSelectorSegue(
    CurveSelectionViewController& destination) {
    curveSelectionController = &destination;
    destination.setCurveSelectionDelegate(this);
}

void EffectParameterEditorViewController::cellChanged(const EffectParameterPageCell* cell,
                                                      int value) {
    if (auto p = positionOf(cell)) m_model.updateParameter(int64_t(*p), value);
}

void EffectParameterEditorViewController::switchCellChanged(EffectSwitchCell* cell, int value) {
    cellChanged(cell, value);
}

void EffectParameterEditorViewController::directionCellChanged(EffectEditDirectionCell* cell,
                                                               int segment) {
    cellChanged(cell, segment);
}

// The popover sends only a number; the column tapped last says which parameter it is for. Without
// a selection the value is dropped.
void EffectParameterEditorViewController::popoverValueChanged(int value) {
    if (!selectedParameterIndex) return;
    m_model.updateParameter(int64_t(*selectedParameterIndex), value);
}

void EffectParameterEditorViewController::curveSelected(int position) {
    // The choice parameter always stands first.
    m_model.updateParameter(0, position);
}

// Called through the callback given to presentPopover. Clearing the pointer keeps didSelectItem
// and the destructor from dismissing the same popover a second time.
bool EffectParameterEditorViewController::popoverShouldDismiss() {
    editParameterPopoverController = nullptr;
    return true;
}

}  // namespace Plendra
