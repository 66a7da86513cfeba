#pragma once

#include <QPushButton>
#include <QWidget>
#include <functional>

#include "Scenes/SceneOptionsViewModelPhone.h"

namespace Plendra {

// The phone's current scene and area buttons; each opens its picker as a popover.
class SceneOptionsBarPhone : public QWidget {
    Q_OBJECT
public:
    explicit SceneOptionsBarPhone(SceneOptionsViewModelPhone& model, QWidget* parent = nullptr);
    QPushButton* sceneSelector() const { return m_scene; }
    QPushButton* areaSelector() const { return m_area; }
    std::function<void()> openScenePicker;
    std::function<void()> openAreaPicker;

private:
    SceneOptionsViewModelPhone& m_model;
    QPushButton *m_scene, *m_area;
};

}  // namespace Plendra
