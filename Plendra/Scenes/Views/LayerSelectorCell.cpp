#include "Scenes/Views/LayerSelectorCell.h"

#include "Controls/Views/AppPictures.h"
#include "Scenes/Views/SceneViewsStyle.h"

namespace Plendra {

using namespace SceneViews;

LayerSelectorCell::LayerSelectorCell(bool tablet, QWidget* parent)
    : QWidget(parent),
      m_tablet(tablet),
      m_panel(new SceneFillView(this)),
      m_icon(new QLabel(m_panel)),
      m_name(new QLabel(m_panel)),
      m_gradient(new SceneGradientView(m_panel)),
      m_edit(new QToolButton(this)) {
    m_edit->setText(QStringLiteral("…"));
    m_edit->setAutoRaise(true);
    resize(260, 48);
    m_panel->setGeometry(20, 4, 240, 40);
    m_icon->setGeometry(4, 4, 60, 32);
    m_name->setGeometry(68, 0, 100, 24);
    m_gradient->setGeometry(68, 26, 100, 8);
    m_edit->setGeometry(143, 10, 28, 28);
    m_edit->raise();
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
}

void LayerSelectorCell::applySelectedStyle() {
    paintLook(Qt::white, darkGrey());
    if (!m_tablet) return;
    m_panel->move(m_panel->x() - 10, m_panel->y());
    m_edit->move(m_edit->x() + 10, m_edit->y());
}

void LayerSelectorCell::applyDraggingStyle() {
    m_panel->move(5, m_panel->y());
    m_edit->move(int(0.8 * width()), m_edit->y());
}

}  // namespace Plendra
