#pragma once

#include <QLabel>
#include <QToolButton>
#include <QWidget>
#include <string>

#include "Scenes/Views/SceneFillView.h"
#include "Scenes/Views/SceneGradientView.h"

namespace Plendra {

// One row of the layer list: the effect image, the layer's name and colours on
// a panel, and its edit button.
class LayerSelectorCell : public QWidget {
    Q_OBJECT
public:
    explicit LayerSelectorCell(bool tablet, QWidget* parent = nullptr);

    void applyUnselectedStyle();
    void applySelectedStyle();
    void applyDraggingStyle();
    void paintLook(const QColor& text, const QColor& panel);
    void setImageName(const std::string& name);

    QLabel* layerSelectorName() const { return m_name; }
    SceneFillView* layerSelectorView() const { return m_panel; }
    SceneGradientView* layerGradientView() const { return m_gradient; }
    QToolButton* editLayerButton() const { return m_edit; }
    const std::string& imageName() const { return m_image; }
    QColor nameColour() const;
    QColor panelColour() const;

    double layerSelectorViewXPosition = 20;

private:
    void fitBesideEdit();

    bool m_tablet;
    SceneFillView* m_panel;
    QLabel *m_icon, *m_name;
    SceneGradientView* m_gradient;
    QToolButton* m_edit;
    std::string m_image;
};

}  // namespace Plendra
