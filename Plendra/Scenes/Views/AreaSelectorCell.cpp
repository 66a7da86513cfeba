#include "Scenes/Views/AreaSelectorCell.h"

#include "Presentation/Views/ElidedLabel.h"
#include "Presentation/Views/PhoneTouchStyle.h"
#include "Scenes/Views/SceneViewsStyle.h"

namespace Plendra {

using namespace SceneViews;

AreaSelectorCell::AreaSelectorCell(bool tablet, QWidget* parent)
    : QWidget(parent),
      m_tablet(tablet),
      m_panel(new SceneFillView(this)),
      m_dot(new QLabel(this)),
      m_name(new ElidedLabel(m_panel)),
      m_count(new QLabel(m_panel)),
      m_edit(new QToolButton(this)) {
    m_edit->setText(QStringLiteral("…"));
    m_edit->setAutoRaise(true);
    resize(260, 48);
    m_panel->setGeometry(45, 4, 260 - 45, 40);
    m_dot->setGeometry(10, 12, 24, 24);
    m_name->setGeometry(8, 0, 120, 40);
    m_count->setGeometry(130, 0, 50, 40);
    // The glyph is drawn 28 wide; on a phone its tap takes a finger's room around it.
    const QSize edit = PhoneTouchStyle::room({28, 28});
    m_editInset = (edit.width() - 28) / 2;
    m_edit->setGeometry(130 - m_editInset, 24 - edit.height() / 2, edit.width(), edit.height());
    m_edit->raise();
}

void AreaSelectorCell::fill(const std::string& name, const RgbaColor& colour, int64_t fixtures,
                            int row) {
    m_dotColour = toQColor(colour);
    m_dot->setPixmap(dotPixmap(m_dotColour, 24));
    m_name->setText(qs(name));
    m_count->setText(counted(fixtures));
    m_edit->setProperty("row", row);
}

void AreaSelectorCell::paintLook(const QColor& text, const QColor& panel) {
    SceneFillView::paintLook(m_panel, panel, text, {m_name, m_count});
}

QColor AreaSelectorCell::nameColour() const {
    return m_name->palette().color(QPalette::WindowText);
}
QColor AreaSelectorCell::panelColour() const { return m_panel->fill(); }

void AreaSelectorCell::showDeselected() {
    paintLook(darkGrey(), Qt::white);
    m_edit->move(width() / 2 - m_editInset, m_edit->y());
    m_panel->move(int(areaSelectorViewXPosition), m_panel->y());
    if (m_tablet) m_count->move(int(0.43 * width()) - m_panel->x(), m_count->y());
}

void AreaSelectorCell::showSelected() {
    m_panel->move(m_panel->x() - 10, m_panel->y());
    m_edit->move(m_edit->x() + 10, m_edit->y());
    if (m_tablet) m_count->move(m_count->x() + 10, m_count->y());
    paintLook(Qt::white, darkGrey());
}

AreaSelectorCellPhone::AreaSelectorCellPhone(QWidget* parent) : AreaSelectorCell(false, parent) {
    // The phone's panel starts at the cell's edge, under the colour dot: the name begins
    // after the dot and ends before the count.
    m_name->setGeometry(40, 0, 88, 40);
}

void AreaSelectorCellPhone::showDeselected() {
    areaSelectorViewXPosition = 0;
    AreaSelectorCell::showDeselected();
}

void AreaSelectorCellPhone::showSelected() { paintLook(Qt::white, darkGrey()); }

}  // namespace Plendra
