#pragma once

#include <QWidget>

class QPushButton;

namespace Plendra {

class EffectSelectionViewModel;

// The tablet chooser: one button per dynamic effect and the matrix button,
// whose list opens as a popover from whoever shows this panel.
class EffectSelectionViewController : public QWidget {
public:
    explicit EffectSelectionViewController(EffectSelectionViewModel& model,
                                           QWidget* parent = nullptr);

    QPushButton *basicButton, *rainbowButton, *chaserButton, *curveButton, *sparklerButton,
        *matrixButton;

    // A sender that is none of the five effect buttons does nothing.
    void createEffectWithSender(QObject* sender);

protected:
    EffectSelectionViewModel& m_model;
};

}  // namespace Plendra
