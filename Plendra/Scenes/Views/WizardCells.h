/*
 * Two clickable cells for the wizard, one for an area and one for a layer, each filled from a view
 * model and repainted dark or white by selection. Neither changes its own selection on a tap: it
 * emits tapped, and the listener sets the new state.
 */
#pragma once

#include <QLabel>
#include <QWidget>

#include "Ground/WizardLayerCellVM.h"
#include "Scenes/Views/SceneFillView.h"
#include "Scenes/Views/SceneGradientView.h"
#include "Scenes/WizardAreaCellVM.h"

namespace Plendra {

// The wizard's area row (tablet) or tile (phone): colour dot, name and the
// number of picks.
class WizardAreaCell : public QWidget {
    Q_OBJECT
public:
    explicit WizardAreaCell(QWidget* parent = nullptr);
    void fill(const WizardAreaCellVM& area, bool selected);
    void setAreaSelected(bool selected);
    QLabel* nameLabel() const { return m_name; }
    QLabel* numberLayerSelectedLabel() const { return m_count; }
    QColor nameColour() const;
    QColor panelColour() const;
    // Kept apart from the label because the dot itself is only a pixmap there.
    QColor dotColour() const { return m_dotColour; }

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The child widgets are plain pointers because Qt's parent tree owns and deletes them.
    SceneFillView* m_panel;
    QLabel *m_dot, *m_name, *m_count;
    QColor m_dotColour;
};

// A layer tile: name, effect image and colour gradient; dark while picked.
class WizardLayerCell : public QWidget {
    Q_OBJECT
public:
    explicit WizardLayerCell(QWidget* parent = nullptr);
    void fill(const WizardLayerCellVM& layer, bool picked);
    void updateSelectionLook();
    // Writing this does not repaint; follow it with updateSelectionLook. The fill call does both.
    bool isLayerSelected = false;
    QLabel* nameEffectLabel() const { return m_name; }
    SceneGradientView* gradientColorEffectView() const { return m_gradient; }
    const std::string& imageName() const { return m_image; }
    QColor nameColour() const;
    QColor panelColour() const;

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SceneFillView* m_panel;
    QLabel *m_icon, *m_name;
    SceneGradientView* m_gradient;
    // Kept from the last fill so that a look update can show the picture again without the view
    // model.
    std::string m_image;
};

}  // namespace Plendra
