#pragma once

#include <QPushButton>
#include <QWidget>
#include <functional>

#include "Ground/Required.h"
#include "Scenes/SceneOptionsViewModelPhone.h"

namespace Plendra {

// The phone's current scene and area buttons; each opens its picker as a popover.
class SceneOptionsViewControllerPhone : public QWidget, private SceneOptionsViewModelPhone::Bar {
    Q_OBJECT
public:
    // Each opens its picker beside the button tapped.
    struct Links {
        Required<std::function<void(QPushButton* sceneSelector)>> openScenePicker;
        Required<std::function<void(QPushButton* areaSelector)>> openAreaPicker;
    };
    SceneOptionsViewControllerPhone(SceneOptionsViewModelPhone& model, Links links,
                                    QWidget* parent = nullptr);
    QPushButton* sceneSelector() const { return m_scene; }
    QPushButton* areaSelector() const { return m_area; }

private:
    // Titles change at the model's call, not at construction.
    void updateScene() override { m_scene->setText(QString::fromStdString(m_model.sceneName)); }
    void updateArea() override { m_area->setText(QString::fromStdString(m_model.areaName)); }

    SceneOptionsViewModelPhone& m_model;
    Links m_links;
    QPushButton *m_scene, *m_area;
    ListenerSlot<SceneOptionsViewModelPhone::Bar>::Registration m_modelLink;
};

}  // namespace Plendra
