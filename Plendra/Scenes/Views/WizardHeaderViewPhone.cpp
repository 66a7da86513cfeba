/*
 * Stacks three title rows in one column and shows at most one of them, fixing the widget's height
 * to suit the section, so a change of section needs no new widgets.
 */
#include "Scenes/Views/WizardHeaderViewPhone.h"

#include <QHBoxLayout>
#include <QLabel>

#include "Ground/LocalizedTexts.h"

namespace Plendra {

namespace {

// The labels are children of the row and the row is a child of `parent`, so Qt deletes them all
// with the header.
QWidget* titled(const char* text, bool star, QWidget* parent) {
    auto* view = new QWidget(parent);
    auto* line = new QHBoxLayout(view);
    line->setContentsMargins(0, 0, 0, 0);
    if (star) line->addWidget(new QLabel(QStringLiteral("★"), view));
    line->addWidget(new QLabel(QString::fromStdString(localizedText(text)), view), 1);
    return view;
}

}  // namespace

WizardHeaderViewPhone::WizardHeaderViewPhone(int section, QWidget* parent)
    : QWidget(parent),
      chooseAreaView(titled("Choose an area", false, this)),
      chooseEffectView(titled("Pre-programmed effects", false, this)),
      starredEffectView(titled("Starred effects", true, this)) {
    setObjectName(QStringLiteral("HeaderEffectViewCell"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    for (QWidget* view : {chooseAreaView, chooseEffectView, starredEffectView})
        column->addWidget(view);
    showSection(section);
}

// A section outside 0 to 2 hides all three rows, yet still gets the last height, 35.
void WizardHeaderViewPhone::showSection(int section) {
    chooseAreaView->setVisible(section == 0);
    chooseEffectView->setVisible(section == 1);
    starredEffectView->setVisible(section == 2);
    setFixedHeight(heightOfSection(section));
}

int WizardHeaderViewPhone::heightOfSection(int section) {
    return section == 0 ? 50 : section == 1 ? 70 : 35;
}

}  // namespace Plendra
