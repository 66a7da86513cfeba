#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include "Ground/RgbaColor.h"
#include "Scenes/Views/SceneFillView.h"

namespace Plendra {

// One row of the area list: colour dot, name, fixture count and edit button on
// a panel that slides a little when the row is the current one.
class AreaSelectorCell : public QWidget {
    Q_OBJECT
public:
    explicit AreaSelectorCell(bool tablet, QWidget* parent = nullptr);
    virtual ~AreaSelectorCell() = default;

    void fill(const std::string& name, const RgbaColor& colour, int64_t fixtures, int row);
    virtual void showDeselected();
    virtual void showSelected();
    // The two colours of a look: name text and panel.
    void paintLook(const QColor& text, const QColor& panel);

    QLabel* areaSelectorName() const { return m_name; }
    QLabel* numberFixturesLabel() const { return m_count; }
    QToolButton* editAreaButton() const { return m_edit; }
    SceneFillView* areaSelectorView() const { return m_panel; }
    QLabel* areaColorView() const { return m_dot; }
    QColor dotColour() const { return m_dotColour; }
    QColor nameColour() const;
    QColor panelColour() const;

    double areaSelectorViewXPosition = 45;

protected:
    bool m_tablet;
    SceneFillView* m_panel;
    QLabel *m_dot, *m_name, *m_count;
    QToolButton* m_edit;
    // How far the edit button's tap reaches past its glyph on each side.
    int m_editInset = 0;
    QColor m_dotColour;
};

// The phone's row: only colours change, the panel rests at x 0.
class AreaSelectorCellPhone : public AreaSelectorCell {
    Q_OBJECT
public:
    explicit AreaSelectorCellPhone(QWidget* parent = nullptr);
    void showDeselected() override;
    void showSelected() override;
};

}  // namespace Plendra
