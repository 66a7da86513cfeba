#pragma once

#include <QWidget>

namespace Plendra {

// The phone wizard's section header: the area title over section 0, the pre-programmed
// title over section 1 and the starred one over section 2, each at its section's height.
class WizardHeaderViewPhone : public QWidget {
    Q_OBJECT
public:
    explicit WizardHeaderViewPhone(int section, QWidget* parent = nullptr);
    QWidget* chooseAreaView;
    QWidget* chooseEffectView;
    QWidget* starredEffectView;

    void showSection(int section);
    static int heightOfSection(int section);
};

}  // namespace Plendra
