/*
 * Lays out a layer row by fixed frames and restyles it by moving the panel and the edit button and
 * recolouring the panel, name and icon. After each move the name and gradient widths are worked
 * out again from the gap that is left. The unselected look sets absolute positions on the tablet,
 * while the selected look shifts from wherever the row stands, so the unselected one has to come
 * first.
 */
#include "Scenes/Views/LayerSelectorCell.h"

#include <algorithm>

#include "Controls/Views/AppPictures.h"
#include "Presentation/Views/ElidedLabel.h"
#include "Scenes/Views/SceneViewsStyle.h"

namespace Plendra {

using namespace SceneViews;

LayerSelectorCell::LayerSelectorCell(bool tablet, QWidget* parent)
    : QWidget(parent),
      m_tablet(tablet),
      m_panel(new SceneFillView(this)),
      m_icon(new QLabel(m_panel)),
      m_name(new ElidedLabel(m_panel)),
      m_gradient(new SceneGradientView(m_panel)),
      m_edit(new QToolButton(this)) {
    m_edit->setText(QStringLiteral("…"));
    m_edit->setAutoRaise(true);
    resize(260, 48);
    m_panel->setGeometry(20, 4, 240, 40);
    m_icon->setGeometry(4, 4, 40, 32);
    m_name->setGeometry(48, 0, 120, 24);
    m_gradient->setGeometry(48, 26, 120, 8);
    m_edit->setGeometry(143, 10, 28, 28);
    m_edit->raise();
    fitBesideEdit();
}

// The button's x is in row coordinates and the name's in panel coordinates, hence the subtraction
// of the panel's x. At construction 143 - 20 - 48 - 4 leaves 71 pixels. The clamp keeps a narrow
// row from giving a negative width.
void LayerSelectorCell::fitBesideEdit() {
    // The name and the colours end where the edit button begins, so its "…" never lies over
    // them, wherever a look has moved the panel or the button.
    const int room = m_edit->x() - m_panel->x() - m_name->x() - 4;
    const int wide = std::clamp(room, 0, 120);
    m_name->resize(wide, m_name->height());
    m_gradient->resize(wide, m_gradient->height());
}

void LayerSelectorCell::setImageName(const std::string& name) {
    m_image = name;
    // No picture files here: the image's name stands in for it.
    m_icon->setText(qs(name));
    AppPictures::show(m_icon, m_image);
}

void LayerSelectorCell::paintLook(const QColor& text, const QColor& panel) {
    SceneFillView::paintLook(m_panel, panel, text, {m_name, m_icon});
    AppPictures::show(m_icon, m_image);
}

QColor LayerSelectorCell::nameColour() const {
    return m_name->palette().color(QPalette::WindowText);
}
QColor LayerSelectorCell::panelColour() const { return m_panel->fill(); }

void LayerSelectorCell::applyUnselectedStyle() {
    paintLook(darkGrey(), Qt::white);
    if (!m_tablet) return;
    m_edit->move(int(0.55 * width()), m_edit->y());
    m_panel->move(int(layerSelectorViewXPosition), m_panel->y());
    fitBesideEdit();
}

// The shifts are relative: from the unselected look the panel goes from 20 to 10. Applying this
// twice in a row would move it to 0.
void LayerSelectorCell::applySelectedStyle() {
    paintLook(Qt::white, darkGrey());
    if (!m_tablet) return;
    m_panel->move(m_panel->x() - 10, m_panel->y());
    m_edit->move(m_edit->x() + 10, m_edit->y());
    fitBesideEdit();
}

// Colours stay as they are. In a row 260 wide the button goes to 208, and the room of 151 is
// clamped to 120.
void LayerSelectorCell::applyDraggingStyle() {
    m_panel->move(5, m_panel->y());
    m_edit->move(int(0.8 * width()), m_edit->y());
    fitBesideEdit();
}

}  // namespace Plendra
