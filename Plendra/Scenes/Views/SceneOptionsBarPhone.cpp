/*
 * Two side-by-side buttons show the current scene and area names and pass a tap on to a picker
 * callback. The names flow from the model: it calls updateArea or updateScene, and the closure
 * installed here copies the model's string onto the button. Until the first such call the buttons
 * read the localized "Scene" and "Area".
 */
#include "Scenes/Views/SceneOptionsBarPhone.h"

#include <QHBoxLayout>
#include <QPointer>

#include "Ground/LocalizedTexts.h"

namespace Plendra {

SceneOptionsBarPhone::SceneOptionsBarPhone(SceneOptionsViewModelPhone& model, Links links,
                                           QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_links(std::move(links)),
      m_scene(new QPushButton(QString::fromStdString(localizedText("Scene")), this)),
      m_area(new QPushButton(QString::fromStdString(localizedText("Area")), this)) {
    setObjectName("SceneOptionsBarPhone");
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_scene);
    layout->addWidget(m_area);
    // Titles change at the next callback, not now.
    QPointer<SceneOptionsBarPhone> self(this);
    // The model holds this closure and may outlive the bar, so it tests the QPointer, which turns
    // null when the bar is destroyed. Assigning it replaces whatever callback the model held
    // before.
    m_model.updateArea = [self] {
        if (self) self->m_area->setText(QString::fromStdString(self->m_model.areaName));
    };
    m_model.updateScene = [self] {
        if (self) self->m_scene->setText(QString::fromStdString(self->m_model.sceneName));
    };
    connect(m_scene, &QPushButton::clicked, this, [this] {
        if (m_links.openScenePicker) m_links.openScenePicker(m_scene);
    });
    connect(m_area, &QPushButton::clicked, this, [this] {
        if (m_links.openAreaPicker) m_links.openAreaPicker(m_area);
    });
}

}  // namespace Plendra
