#pragma once

#include <QLabel>
#include <QWidget>

namespace Plendra {

// The tablet wizard's header of a layer tile section: section 0 the pre-programmed
// title, section 1 the star and the starred title.
class WizardHeaderEffectCollectionViewController : public QWidget {
    Q_OBJECT
public:
    explicit WizardHeaderEffectCollectionViewController(int section, QWidget* parent = nullptr);
    QLabel* preProgrammedEffectLabel;
    QLabel* starredEffectLabel;
    QLabel* starredImage;

    void showSection(int section);
};

}  // namespace Plendra
