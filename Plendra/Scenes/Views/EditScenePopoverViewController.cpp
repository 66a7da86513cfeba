/*
 * Offers editing or deleting the edited scene, and acts only while the cells it was opened over
 * are still the model's. The constructor takes a mark of those cells, and both actions compare it
 * just before touching the model. Editing reports the popover done first and then opens the
 * settings. Deleting keeps the popover up under a confirmation and reports it done after the
 * answer.
 */
#include "Scenes/Views/EditScenePopoverViewController.h"

#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/PopoverClose.h"
#include "Scenes/Views/SceneAlerts.h"
#include "Scenes/Views/SceneViewsStyle.h"

namespace Plendra {

using SceneViews::qs;

EditScenePopoverViewController::EditScenePopoverViewController(
    PlayWriteViewModel& model, int64_t numberScene, std::function<void(QWidget* shown)> dismissed,
    QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_numberScene(numberScene),
      m_askedOver(model.cellsOpening()),
      m_dismissed(std::move(dismissed)),
      m_edit(new QPushButton(qs(localizedText("Edit Scene")), this)),
      m_delete(new QPushButton(qs(localizedText("Delete Scene")), this)) {
    setObjectName("EditScenePopoverViewController");
    setAutoFillBackground(true);
    setStyleSheet("EditScenePopoverViewController { background: white; }");
    m_edit->setFixedHeight(50);
    m_delete->setFixedHeight(50);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_delete);
    // The last scene of an area cannot be deleted here.
    if (m_numberScene == 1) m_delete->hide();
    // A hidden button does not shrink this fixed hint, so sizeHint tests the same scene count: one
    // scene gives 170 by 50, two or more give 170 by 100.
    resize(sizeHint());
    connect(m_edit, &QPushButton::clicked, this, &EditScenePopoverViewController::editSceneAction);
    connect(m_delete, &QPushButton::clicked, this,
            &EditScenePopoverViewController::deleteSceneAction);
}

QSize EditScenePopoverViewController::sizeHint() const {
    return m_numberScene == 1 ? QSize(170, 50) : QSize(170, 100);
}

void EditScenePopoverViewController::editSceneAction() {
    if (m_dismissed) m_dismissed(this);
    if (m_model.answerStillApplies(m_askedOver)) m_model.showSceneSetting();
}

void EditScenePopoverViewController::deleteSceneAction() {
    // The popup would shut as its question shows, taking the question with it; kept up, it
    // would take the question's clicks and keys.
    auto hold = holdPopoverOpen(this);
    // The popover stays open until this callback runs, which lets go of the hold first. The mark
    // is compared now rather than when the question was asked, since a project can be opened in
    // between. In that case no scene is removed, but the popover is still reported as done.
    m_alert =
        SceneAlerts::confirm(this, "Delete Scene", "Are you sure you want to delete this scene?",
                             "Ok", "Cancel", [this, hold] {
                                 hold->release();
                                 if (m_model.answerStillApplies(m_askedOver)) m_model.removeScene();
                                 if (m_dismissed) m_dismissed(this);
                             });
    releasePopoverWith(hold, m_alert, this);
    stepAsideUnder(this, m_alert);
}

}  // namespace Plendra
