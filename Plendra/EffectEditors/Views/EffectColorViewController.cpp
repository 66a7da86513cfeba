/*
 * Shows the colour steps of the current effect as a row of cells and edits the selected one
 * through a popover. A click passes from the shared filter to didSelectItem, which selects the
 * step, places the anchor and performs the segue that suits the fixtures. Colours coming back are
 * painted on the cell and written to the colours model, while closing the popover centres the row
 * and clears the selection. The cells mirror the model's list by index, so a change in the number
 * of steps needs a reloadData before a new step can be tapped.
 */
#include "EffectEditors/Views/EffectColorViewController.h"

#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Controls/Views/MultipleChannelTypePopUpViewController.h"
#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/SelectColorViewController.h"
#include "EffectEditors/EffectColorViewModel.h"
#include "EffectEditors/Views/AddEffectColorCell.h"
#include "EffectEditors/Views/EffectColorCell.h"
#include "Effects/CurveEffect.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Effects/MatrixEffect.h"
#include "Effects/SparkleEffect.h"
#include "Presentation/Views/Presenter.h"
#include "Selection/SelectedFixtureTexts.h"
#include "Store/ColorMixingViewModel.h"

namespace Plendra {

namespace {

// A percent stores p × 255 / 100, remainder dropped, so most stored values lie below their
// percent: the value of a percent opens as that percent, any other cut toward zero.
int percentOfChannelValue(double value) {
    if (!std::isfinite(value)) return 0;
    // 50 percent is stored as 127, which is 49.8 percent and cuts to 49; as 50 × 255 / 100 gives
    // 127 again, the result is 50. A stored 128 cuts to 50, and 51 would give 130, so it stays 50.
    const double cut = std::trunc(value / 255 * 100);
    // Values outside the percent range skip the search for the next percent and are bounded, so
    // that the conversion to int stays defined.
    if (cut < 0 || cut >= 100) return int(std::clamp(cut, -1e6, 1e6));
    const int64_t up = int64_t(cut) + 1;
    return double(up * 255 / 100) == value ? int(up) : int(cut);
}

QColor shown(const ColorMix& mix, const ColorMixingViewModel& model) {
    const RgbaColor c = mix.uiColor(model);
    // A value that is not a number would pass through std::clamp unchanged, so it is turned into 0
    // first.
    auto unit = [](double v) { return std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0); };
    return QColor::fromRgbF(float(unit(c.red)), float(unit(c.green)), float(unit(c.blue)));
}

double channelValue(const ColorMix& mix, CHANNEL_TYPE kind) {
    switch (kind) {
        case CHANNEL_TYPE::GREEN:
            return mix.green;
        case CHANNEL_TYPE::BLUE:
            return mix.blue;
        case CHANNEL_TYPE::DIMMER:
            return mix.dimmer;
        case CHANNEL_TYPE::COLD_WHITE:
            return mix.coldWhite;
        case CHANNEL_TYPE::WARM_WHITE:
            return mix.warmWhite;
        case CHANNEL_TYPE::WHITE:
            return mix.white;
        case CHANNEL_TYPE::AMBER:
            return mix.amber;
        case CHANNEL_TYPE::COLOR_TEMPERATURE:
            return mix.colorTemperature;
        // Red also stands in for each kind without a case of its own.
        default:
            return mix.red;
    }
}

// A cell that reports a click on itself.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void(QObject*)> clicked)
        : QObject(parent), m_clicked(std::move(clicked)) {}
    // Acts on the release of the left button and returns false, so the cell still handles the
    // event itself afterwards.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            m_clicked(watched);
        return false;
    }

private:
    std::function<void(QObject*)> m_clicked;
};

}  // namespace

EffectColorViewController::EffectColorViewController(Models models, Idiom idiom, QWidget* parent)
    : QWidget(parent),
      m_models(models),
      m_idiom(idiom),
      m_colorsLink(models.colors.attach(*this)),
      m_mixingLink(models.mixing.attach(*this)) {
    setObjectName(QStringLiteral("EffectColorViewController"));
    colorCollectionView = new QWidget(this);
    colorCollectionView->setObjectName(QStringLiteral("colorCollectionView"));
    anchorPopover = new QPushButton(this);
    anchorPopover->setObjectName(QStringLiteral("anchorPopover"));
    anchorPopover->setFlat(true);
    anchorPopover->setGeometry(0, 0, 1, 1);
    // The observer holds a guarded pointer, so a notification that comes after the page is gone
    // does nothing.
    QPointer<EffectColorViewController> self(this);
    m_advancedObservation =
        m_models.notifications.observe(NotificationHelper::advancedColorSegueNotification, [self] {
            if (self) self->advancedColorSegue();
        });
    reloadData();
}

EffectColorViewController::~EffectColorViewController() {
    // An open popover was given this page to report to, so it is dismissed before the page goes.
    if (presentedPopover) dismissPopover(presentedPopover);
}

bool EffectColorViewController::showsAddCell() const {
    const auto& effect = m_models.engine.manager().currentEffect;
    // Without a current effect the cast gives null, so the add cell is shown; a curve effect is
    // the one case that hides it.
    return !dynamic_cast<const CurveEffect*>(effect.get());
}

size_t EffectColorViewController::stepCount() const {
    return m_models.colors.colorCellViewModelList.size();
}

// The pointer leads into the model's own list, so it must be used or copied before the steps
// change. It is null past the last step.
const ColorMix* EffectColorViewController::stepMix(size_t step) const {
    const auto& list = m_models.colors.colorCellViewModelList;
    return step < list.size() ? &list[step].colorMix : nullptr;
}

size_t EffectColorViewController::itemCount() const {
    return stepCount() + (showsAddCell() ? 1 : 0);
}

QWidget* EffectColorViewController::cellAt(size_t item) const {
    return item < m_cells.size() ? m_cells[item].data() : nullptr;
}

EffectColorCell* EffectColorViewController::stepCell(size_t step) const {
    // reloadData puts the step cells first, so the bound keeps the add cell, which is of another
    // type, out of this cast.
    return step < stepCount() ? static_cast<EffectColorCell*>(cellAt(step)) : nullptr;
}

void EffectColorViewController::resizeEvent(QResizeEvent*) { reloadData(); }

// Moves the row sideways only, which also undoes the slide that placeAnchorAt makes on the phone.
void EffectColorViewController::centreCollection() {
    colorCollectionView->move(width() / 2 - colorCollectionView->width() / 2,
                              colorCollectionView->y());
}

// Throws away the cells and builds one for each step, plus the add cell where it applies. The
// selected index is kept and marked again on the new cell.
void EffectColorViewController::reloadData() {
    for (auto& cell : m_cells)
        if (cell) {
            cell->hide();
            // Deletion is put off because a reload can start inside a cell's own click: the add
            // cell is still handling its mouse release when addColorTapped comes here.
            cell->deleteLater();
        }
    m_cells.clear();
    // Square items, a seventh of the collection wide.
    const int side = std::max(1, width() / 7);
    colorCollectionView->resize(width(), side);
    centreCollection();
    const size_t steps = stepCount();
    if (!m_cellClicks)
        m_cellClicks = new ClickFilter(colorCollectionView, [this](QObject* cell) {
            // The index is looked up at the time of the click, so the one filter also serves the
            // cells of later reloads. The loop must end with the match, since handling it may
            // replace m_cells.
            for (size_t i = 0; i < m_cells.size(); ++i)
                if (m_cells[i] == cell) return didSelectItem(i);
        });
    for (size_t i = 0; i < itemCount(); ++i) {
        QWidget* cell;
        // On a page 700 wide the side is 100, so item 2 starts at 200.
        const QRect frame(int(i) * side, 0, side, side);
        if (i < steps) {
            auto* step = new EffectColorCell(colorCollectionView);
            step->setGeometry(frame);
            // Qt holds back the resize event of a widget that is not shown yet, so the dot is
            // placed by hand here.
            step->layoutSubviews();
            step->setFill(shown(*stepMix(i), m_models.mixing));
            step->setSelected(selectedColorCellIndex == i);
            cell = step;
        } else {
            auto* add = new AddEffectColorCell(colorCollectionView);
            add->setGeometry(frame);
            add->layoutSubviews();
            cell = add;
        }
        cell->installEventFilter(m_cellClicks);
        cell->show();
        m_cells.emplace_back(cell);
    }
    // The open step's popover points at the step where the new width has put it.
    if (presentedPopover && selectedColorCellIndex) placeAnchorAt(*selectedColorCellIndex);
}

void EffectColorViewController::didSelectItem(size_t item) {
    if (item < stepCount())
        tapStep(item);
    else if (item < itemCount())
        addColorTapped();
}

// Moves the selection to a step and opens its popover. A step without a cell changes nothing. The
// index must be set before the segue, because the prepare methods read it to find the colour to
// show.
void EffectColorViewController::tapStep(size_t step) {
    if (!placeAnchorAt(step)) return;
    if (selectedColorCellIndex && *selectedColorCellIndex != step)
        if (auto* old = stepCell(*selectedColorCellIndex)) old->setSelected(false);
    selectedColorCellIndex = step;
    if (auto* selected = stepCell(step)) selected->setSelected(true);
    performSegue(SelectedFixtureTexts::colorEditorSegue(
        SelectedFixtureTexts::selectedFixturesChannelKind(m_models.engine.fixtureModel)));
}

// Moves the one-pixel button that popovers point at. On the phone it also slides the row, so the
// result depends on where the row stands when this is called.
bool EffectColorViewController::placeAnchorAt(size_t step) {
    QWidget* cell = cellAt(step);
    if (!cell) return false;
    const QRect frame = cell->geometry();
    if (m_idiom == Idiom::Phone) {
        // The tapped dot slides to where the collection's centre was.
        const double centreX = QRectF(colorCollectionView->geometry()).center().x();
        // Mirrors the dot about the row's centre. With a centred row 700 wide, step 1 has its
        // middle at 150, so the new centre is 700 - 150 - 0 = 550 and the row moves to x = 200.
        // The dot then lies at 200 + 150 = 350, the old centre.
        const double newCentre =
            2 * centreX - (frame.x() + frame.width() / 2.0) - double(colorCollectionView->x());
        colorCollectionView->move(int(std::lround(newCentre - colorCollectionView->width() / 2.0)),
                                  colorCollectionView->y());
        // Phone popovers stay popovers here, not sheets: the anchor sits on the page's top edge
        // (the popover opens inside the window) rather than a page height above it.
        anchorPopover->setGeometry(width() / 2, 0, 1, 1);
    } else {
        // The cell's frame is relative to the row, so the row's own position is added. Step 1 of a
        // 700 wide page puts the anchor at x = 150, ten pixels above the cells.
        anchorPopover->setGeometry(frame.x() + frame.width() / 2 + colorCollectionView->x(),
                                   frame.y() + colorCollectionView->y() - 10, 1, 1);
    }
    return true;
}

void EffectColorViewController::addColorTapped() {
    // False from the model means that no step was added, so the row and the selection stay as they
    // are.
    if (!m_models.colors.addColorCell()) return;
    // The new step needs its cell before it can be tapped, as placeAnchorAt refuses a step without
    // one.
    reloadData();
    tapStep(stepCount() - 1);
}

// Makes the callback that two of the popovers are presented with. It may be called after the page
// is gone, in which case it skips the page and still returns true.
std::function<bool()> EffectColorViewController::closesSelection() {
    QPointer<EffectColorViewController> self(this);
    return [self] {
        if (self) self->colorSelectionClosed();
        return true;
    };
}

// Replaces the popover on show by the one that the id names. An unknown id opens nothing, yet the
// earlier popover is dismissed all the same.
QWidget* EffectColorViewController::performSegue(const char* id) {
    if (presentedPopover) dismissPopover(presentedPopover);
    const QPoint at(0, 0);
    if (std::strcmp(id, selectColorSegue) == 0) {
        auto* popover = new SelectColorViewController(this, anchorPopover->pos(), m_models.mixing,
                                                      m_models.notifications, this);
        // The step's colour and the hidden buttons are set before viewDidLoad runs on the popover.
        prepareSelectColor(*popover);
        presentPopover(popover, anchorPopover, at);
        popover->viewDidLoad();
        presentedPopover = popover;
    } else if (std::strcmp(id, singleChannelSliderSegue) == 0) {
        auto* popover =
            new EditParameterEffectPopoverViewController(&m_models.notifications, this, this);
        prepareSingleChannelSlider(*popover);
        popover->load();
        presentPopover(popover, anchorPopover, at, closesSelection());
        presentedPopover = popover;
    } else if (std::strcmp(id, multipleChannelTypePopUpSegue) == 0) {
        auto* popover = new MultipleChannelTypePopUpViewController(m_models.notifications, this);
        prepareMultipleChannelTypePopUp(*popover);
        presentPopover(popover, anchorPopover, at, closesSelection());
        presentedPopover = popover;
    }
    return presentedPopover;
}

void EffectColorViewController::prepareSelectColor(SelectColorViewController& destination) {
    const size_t step = selectedColorCellIndex.value_or(0);
    if (const ColorMix* mix = stepMix(step)) destination.colorMix = *mix;
    const auto* effect = m_models.engine.manager().currentEffect.get();
    const bool curveOrSparkle =
        dynamic_cast<const CurveEffect*>(effect) || dynamic_cast<const SparkleEffect*>(effect);
    const size_t steps = stepCount();
    // Delete is offered while enough steps would be left: two for a curve or sparkle effect, one
    // for others. With two steps a curve effect hides it and a plain effect shows it; with three
    // both show it.
    destination.isDeleteButtonHidden = steps < 2 || (steps == 2 && curveOrSparkle);
    destination.isColorMixButtonHidden = effect && isMatrixEffect(*effect);
}

void EffectColorViewController::prepareSingleChannelSlider(
    EditParameterEffectPopoverViewController& destination) {
    const size_t step = selectedColorCellIndex.value_or(0);
    // A missing step opens the slider on a default colour instead of reading past the list.
    const ColorMix mix = stepMix(step) ? *stepMix(step) : ColorMix{};
    // The mixing model takes over the step's colour, so that it starts from what the popover
    // shows.
    m_models.mixing.currentColorMix = mix;
    m_models.mixing.updateCurrentColor();
    destination.hideButtons = false;
    const auto kind =
        SelectedFixtureTexts::channelTypeOfFirstSelectedFixture(m_models.engine.fixtureModel);
    // The reverse of the sum in popoverValueChanged: a channel stored as 127 opens the slider at
    // 50.
    destination.value = percentOfChannelValue(channelValue(mix, kind));
    destination.isDeleteButtonHidden = stepCount() <= 1;
}

void EffectColorViewController::prepareMultipleChannelTypePopUp(
    MultipleChannelTypePopUpViewController& destination) {
    anchorPopover->setStyleSheet(QStringLiteral("background: red;"));
    const size_t step = selectedColorCellIndex.value_or(0);
    if (const ColorMix* mix = stepMix(step)) m_models.mixing.currentColorMix = *mix;
    m_models.mixing.updateCurrentColor();
    destination.anchorView = this;
    destination.sourcePoint = anchorPopover->pos();
    destination.isDeleteButtonHidden = stepCount() < 2;
}

// Recolours the existing cell without a reload, so the selection, the row's position and the
// anchor stay as they are during an edit.
void EffectColorViewController::paintStep(size_t step, const ColorMix& color) {
    if (auto* cell = stepCell(step)) cell->setFill(shown(color, m_models.mixing));
}

// The common way in for colours from the popover and from the mixing screen. With no step selected
// the colour is dropped. The index is copied first, so the dot and the model get the same step.
void EffectColorViewController::applyToSelected(const ColorMix& color) {
    if (!selectedColorCellIndex) return;
    const size_t step = *selectedColorCellIndex;
    paintStep(step, color);
    m_models.colors.setColorMix(step, color);
}

void EffectColorViewController::selectedColorChanged(const ColorMix& color) {
    applyToSelected(color);
}

// Writes a single channel of the selected step, the one that the first selected fixture calls for,
// and leaves the merging into the full colour to the model.
void EffectColorViewController::popoverValueChanged(int percentage) {
    if (!selectedColorCellIndex) return;
    const size_t step = *selectedColorCellIndex;
    const auto kind =
        SelectedFixtureTexts::channelTypeOfFirstSelectedFixture(m_models.engine.fixtureModel);
    // Whole-number arithmetic: 50 gives 127, 100 gives 255.
    m_models.colors.setChannelValue(step, kind, double(int64_t(percentage) * 255 / 100));
    // Read back after the write, because the dot and the mixing model need the whole colour and
    // not just the changed channel.
    if (const ColorMix* mix = stepMix(step)) {
        m_models.mixing.currentColorMix = *mix;
        m_models.mixing.updateCurrentColor();
        paintStep(step, *mix);
    }
}

void EffectColorViewController::deleteSelectedColor() {
    if (!selectedColorCellIndex) return;
    const size_t step = *selectedColorCellIndex;
    // Cleared before the step goes, so that a reload does not mark the step that takes its place:
    // after step 1 of three is deleted, the former step 2 has index 1.
    selectedColorCellIndex.reset();
    m_models.colors.deleteColorCell(step);
    reloadData();
    centreCollection();
}

// Centring comes before the check, so a row that was slid aside returns even when nothing is
// selected, as after a delete.
void EffectColorViewController::colorSelectionClosed() {
    centreCollection();
    if (!selectedColorCellIndex) return;
    if (auto* cell = stepCell(*selectedColorCellIndex)) cell->setSelected(false);
    selectedColorCellIndex.reset();
}

void EffectColorViewController::advancedColorSegue() {
    // Hands the request to the presenter, with this page passed along as the second argument.
    m_models.presenter.perform(QLatin1String(advancedColorSegueId), this);
}

}  // namespace Plendra
