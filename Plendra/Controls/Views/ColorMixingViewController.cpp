/*
 * Runs a colour-mixing screen with nine channel rows, a dot in the current colour and a grid of
 * stored colours. Input from sliders, palette cells and buttons goes to m_screen, and the widgets
 * are then refilled from the model, not from the input. The constructor fills the dot and the
 * rows, while the palette is built each time the screen is shown. Save and the answers that leave
 * the screen end in dismiss(), and closing asks first when m_screen says that a question is
 * needed.
 */
#include "Controls/Views/ColorMixingViewController.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Controls/Views/ColorMixChannelCell.h"
#include "Controls/Views/ColorMixingViewControllerPhone.h"
#include "Controls/Views/TessaroButton.h"
#include "Controls/Views/TessaroCircleShadowView.h"
#include "Controls/Views/TessaroSliderView.h"
#include "Controls/Views/UserPalletteCell.h"
#include "HardwareLink/Views/AreaColorDot.h"
#include "Presentation/Views/Presenter.h"
#include "Store/ColorMixingViewModel.h"

namespace Plendra {

namespace {
// A flow layout's default item side.
constexpr int kTabletItem = 50;
}  // namespace

ColorMixingViewController::ColorMixingViewController(ColorMixingViewModel& model, Links links,
                                                     Idiom idiom, QWidget* parent)
    : ColorMixingViewController(model, links, idiom, {70, kTabletItem, 10}, parent) {}

ColorMixingViewController::ColorMixingViewController(ColorMixingViewModel& model, Links links,
                                                     Idiom idiom, Sizes sizes, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_screen(model, links.applyColorMixesToCurrentEffect.value()),
      m_endEffectEditing(links.endEffectEditing.value()),
      m_idiom(idiom),
      m_sizes(sizes),
      m_paletteView(new QWidget(this)),
      m_dot(new TessaroCircleShadowView(this)),
      m_save(new TessaroButton(this)),
      m_close(new TessaroButton(this)),
      m_modelLink(model.attach(static_cast<ColorMixingViewModel::MixingScreen&>(*this))) {
    // A child widget paints no window background by default, so the white palette needs this flag
    // to show.
    setAutoFillBackground(true);
    QPalette bg = palette();
    bg.setColor(QPalette::Window, Qt::white);
    setPalette(bg);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_close->setTessaroTitle(QStringLiteral("Close"));
    m_save->setTessaroTitle(QStringLiteral("Save"));
    for (auto* b : {m_close, m_save}) {
        b->setFixedSize(90, 34);
        b->setBorderSize(1);
    }
    m_dot->setFixedSize(60, 60);
    bar->addWidget(m_close);
    bar->addStretch();
    bar->addWidget(m_dot);
    bar->addStretch();
    bar->addWidget(m_save);
    layout->addLayout(bar);
    // The index k becomes the slider's tag, and reloadRow uses the same number to find the cell
    // model, so the rows must stay in the model's order.
    for (int k = 0; k < 9; ++k) {
        auto* cell = new ColorMixChannelCell(k, this);
        cell->setFixedHeight(m_sizes.channelRowHeight);
        cell->channelSlider->delegate = this;
        layout->addWidget(cell);
        m_cells.push_back(cell);
    }
    auto* grid = new QGridLayout(m_paletteView);
    grid->setContentsMargins(0, 10, 0, 10);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(8);
    layout->addWidget(m_paletteView);
    layout->addStretch();
    connect(m_save, &QPushButton::clicked, this, [this] { saveColorMixingWithSender(m_save); });
    connect(m_close, &QPushButton::clicked, this,
            [this] { dismissColorMixingWithSender(m_close); });

    // Told first, before the dot and the rows read the model for the first time.
    m_screen.loaded();
    repaintDot();
    reloadTable();
}

void ColorMixingViewController::repaintDot() {
    m_dot->setShadowLayerFillColor(
        AreaColorDot::toQColor(m_model.currentColorMix.uiColor(m_model)));
    m_dot->update();
}

void ColorMixingViewController::reloadRow(size_t row) {
    // Checks both lists, so a model with fewer than nine entries leaves the remaining rows as they
    // are.
    if (row < m_cells.size() && row < m_model.colorMixChannelCellModels.size())
        m_cells[row]->show(m_model.colorMixChannelCellModels[row]);
}

void ColorMixingViewController::reloadTable() {
    for (size_t k = 0; k < m_cells.size(); ++k) reloadRow(k);
}

// Rebuilds all palette cells instead of updating them, so no pointer to a cell may be kept across
// this call.
void ColorMixingViewController::reloadPalette() {
    auto* grid = static_cast<QGridLayout*>(m_paletteView->layout());
    // A cell may be reloading from its own tap or press: it goes once that returns.
    for (auto* cell : m_palette) {
        grid->removeWidget(cell);
        cell->hide();
        cell->deleteLater();
    }
    // Emptied at once although the old cells live until the event loop deletes them; a late long
    // press from one is then recognised as stale.
    m_palette.clear();
    const auto& colours = m_model.colorsMixesCreated;
    for (size_t r = 0; r < colours.size(); ++r) {
        auto* cell = new UserPalletteCell(int(r), m_paletteView, m_sizes.paletteItemSize);
        // Full is tested first. Otherwise the last entry is the place to add a colour: of 5
        // entries, index 4 shows Add and 0 to 3 show their colours.
        const auto look = m_screen.paletteFull(r)   ? UserPalletteCell::Look::Full
                          : r + 1 == colours.size() ? UserPalletteCell::Look::Add
                                                    : UserPalletteCell::Look::Colour;
        cell->show(look, colours[r].uiColor(m_model));
        connect(cell, &UserPalletteCell::tapped, this, [this](int row) {
            m_screen.paletteTapped(size_t(row));
            reloadPalette();
        });
        connect(cell, &UserPalletteCell::longPressed, this,
                [this, cell](int row) { colorCellLongPressWithSender(cell, row); });
        // Fills row by row: with 10 columns, index 12 goes to row 1, column 2.
        grid->addWidget(cell, int(r) / m_sizes.paletteColumns, int(r) % m_sizes.paletteColumns);
        m_palette.push_back(cell);
    }
}

void ColorMixingViewController::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // m_screen hears of the appearance before the rows and the palette are read from the model. Qt
    // also sends show events when a minimised window is restored, so this can run more than once.
    m_screen.willAppear(m_idiom);
    m_screen.didAppear();
    reloadTable();
    reloadPalette();
}

void ColorMixingViewController::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    if (!m_model.longTapAdvancedColor) return;
    if (m_endEffectEditing) m_endEffectEditing();
    // Clearing the flag makes the end of editing be reported once, even if the screen is hidden
    // again.
    m_model.longTapAdvancedColor = false;
}

void ColorMixingViewController::closeEvent(QCloseEvent* e) {
    // The window's own close (its title bar, the window system's key) is the Close button:
    // changes made are asked about before the screen goes.
    if (!e->spontaneous()) {
        QWidget::closeEvent(e);
        return;
    }
    e->ignore();
    // While the question is open, further close requests are dropped instead of opening a second
    // box.
    if (!m_question || !m_question->isVisible()) dismissColorMixingWithSender(nullptr);
}

void ColorMixingViewController::dismiss() {
    // Listeners hear of the dismissal before the widget closes.
    emit dismissed();
    close();
}

void ColorMixingViewController::colorCellLongPressWithSender(QObject* sender, int) {
    const auto* cell = qobject_cast<UserPalletteCell*>(sender);
    // Accepts only cells of the current palette, since a replaced cell may still exist for a
    // while. The row is then taken from the cell's tag, not from the argument.
    if (!cell || std::find(m_palette.begin(), m_palette.end(), cell) == m_palette.end()) return;
    m_screen.storeCurrentColor(size_t(cell->tag()));
    reloadPalette();
}

void ColorMixingViewController::saveColorMixingWithSender(QObject*) {
    m_screen.save();
    dismiss();
}

void ColorMixingViewController::dismissColorMixingWithSender(QObject*) {
    if (!m_screen.closeNeedsQuestion()) {
        dismiss();
        return;
    }
    m_question = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Color Changes"),
                                 QStringLiteral("Do you want to use your color changes?"),
                                 QMessageBox::NoButton, this);
    // The box deletes itself once closed, so each question is a new one.
    m_question->setAttribute(Qt::WA_DeleteOnClose);
    auto* save = m_question->addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
    auto* discard =
        m_question->addButton(QStringLiteral("Don't Save"), QMessageBox::DestructiveRole);
    // Cancel has no handler: it closes only the box, and the screen stays open with its changes.
    m_question->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    connect(save, &QPushButton::clicked, this, [this, save] { saveColorMixingWithSender(save); });
    connect(discard, &QPushButton::clicked, this, [this] {
        dismiss();
        if (m_idiom == Idiom::Tablet) emit unwindFromAdvancedColor();
    });
    // Returns at once; the answer arrives through the connections above.
    m_question->open();
}

void ColorMixingViewController::addSegue(Presenter& presenter, ColorMixingViewModel& model,
                                         Idiom idiom, Links links) {
    // The model is captured by reference and must outlive the segue, while links is copied. A new
    // screen is made each time the function runs.
    presenter.addSegue(QStringLiteral("AdvancedColorSegue"), Presenter::Style::Modal,
                       [&model, idiom, links](QWidget*) -> QWidget* {
                           if (idiom == Idiom::Phone)
                               return new ColorMixingViewControllerPhone(model, links);
                           return new ColorMixingViewController(model, links, idiom);
                       });
}

void ColorMixingViewController::sliderViewDidChangeValue(TessaroSliderView* slider) {
    // The model takes the new value first, so that the reloaded row shows what was stored.
    m_screen.sliderMoved(size_t(slider->tag()), slider->value());
    reloadRow(size_t(slider->tag()));
}

}  // namespace Plendra
