/*
 * Builds both section titles and the star once, in a single row, then hides what the given section
 * does not use, so the same widget can change section later through showSection.
 */
#include "Scenes/Views/WizardHeaderEffectCollectionViewController.h"

#include <QHBoxLayout>

#include "Ground/LocalizedTexts.h"

namespace Plendra {

WizardHeaderEffectCollectionViewController::WizardHeaderEffectCollectionViewController(
    int section, QWidget* parent)
    : QWidget(parent),
      preProgrammedEffectLabel(
          new QLabel(QString::fromStdString(localizedText("Pre-programmed effects")), this)),
      starredEffectLabel(
          new QLabel(QString::fromStdString(localizedText("Starred effects")), this)),
      starredImage(new QLabel(QStringLiteral("★"), this)) {
    setObjectName(QStringLiteral("HeaderEffectView"));
    auto* line = new QHBoxLayout(this);
    line->addWidget(preProgrammedEffectLabel, 1);
    line->addWidget(starredImage);
    line->addWidget(starredEffectLabel, 1);
    showSection(section);
}

void WizardHeaderEffectCollectionViewController::showSection(int section) {
    // Only 1 selects the starred look; another number, such as 0 or 5, hides the star and shows
    // the pre-programmed title.
    const bool starred = section == 1;
    preProgrammedEffectLabel->setHidden(starred);
    starredImage->setVisible(starred);
    starredEffectLabel->setVisible(starred);
}

}  // namespace Plendra
