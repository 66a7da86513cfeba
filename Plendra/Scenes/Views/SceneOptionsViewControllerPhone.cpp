/*
 * Two buttons name the phone's current scene and area, and a tap hands the tapped button to the
 * matching link. The view registers itself as the model's bar, and the model then calls back to
 * have a title refreshed.
 */
#include "Scenes/Views/SceneOptionsViewControllerPhone.h"

#include <QHBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/ElidedButton.h"

namespace Plendra {

// The model link is initialised last, after both buttons exist, because the update callbacks write
// to them. Being the last member declared, it is also the first destroyed, before the button
// pointers and the links.
SceneOptionsViewControllerPhone::SceneOptionsViewControllerPhone(SceneOptionsViewModelPhone& model,
                                                                 Links links, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_links(std::move(links)),
      m_scene(new ElidedButton(QString::fromStdString(localizedText("Scene")), this)),
      m_area(new ElidedButton(QString::fromStdString(localizedText("Area")), this)),
      m_modelLink(model.attach(*this)) {
    setObjectName("SceneOptionsViewControllerPhone");
    auto* layout = new QHBoxLayout(this);
    // The buttons take the bar's height, a finger's room; a long name is cut, not the bar.
    layout->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(m_scene);
    layout->addWidget(m_area);
    connect(m_scene, &QPushButton::clicked, this, [this] {
        if (m_links.openScenePicker) m_links.openScenePicker(m_scene);
    });
    connect(m_area, &QPushButton::clicked, this, [this] {
        if (m_links.openAreaPicker) m_links.openAreaPicker(m_area);
    });
}

}  // namespace Plendra
