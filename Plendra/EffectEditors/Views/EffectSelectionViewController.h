#pragma once

#include <QWidget>

class QPushButton;

namespace Plendra {

class EffectSelectionViewModel;
class ProjectManager;

// The tablet chooser: one button per dynamic effect, the matrix button and
// the favourites button, whose lists open as popovers beside them.
class EffectSelectionViewController : public QWidget {
public:
    // `favoritesStore`: where the favourite list deletes; without one there is no favourites
    // button.
    EffectSelectionViewController(EffectSelectionViewModel& model, ProjectManager* favoritesStore,
                                  QWidget* parent = nullptr);

    QPushButton *basicButton, *rainbowButton, *chaserButton, *curveButton, *sparklerButton,
        *matrixButton, *favoriteButton;

    // A sender that is none of the five effect buttons does nothing.
    void createEffectWithSender(QObject* sender);
    // The matrix list and the favourite list, as popovers beside their buttons.
    QWidget* showMatrixEffects();
    QWidget* showFavoriteEffects();

protected:
    EffectSelectionViewModel& m_model;
    ProjectManager* m_favoritesStore;
};

}  // namespace Plendra
