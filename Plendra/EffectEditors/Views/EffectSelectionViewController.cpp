/*
 * Lays out the tablet's effect buttons in one row and turns their clicks into choices on the
 * model. The five plain effect buttons share createEffectWithSender, which finds the effect type
 * by comparing button pointers, while the matrix and favourites buttons open lists in popovers
 * that work on the same model. A null favourites store hides the favourites button and makes
 * showFavoriteEffects return null.
 */
#include "EffectEditors/Views/EffectSelectionViewController.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <utility>

#include "Controls/Views/AppPictures.h"
#include "Controls/Views/PopoverPresentation.h"
#include "EffectEditors/EffectSelectionViewModel.h"
#include "EffectEditors/Views/FavoriteEffectSelectionViewController.h"
#include "EffectEditors/Views/MatrixEffectSelectionViewController.h"

namespace Plendra {

EffectSelectionViewController::EffectSelectionViewController(EffectSelectionViewModel& model,
                                                             ProjectManager* favoritesStore,
                                                             QWidget* parent)
    : QWidget(parent), m_model(model), m_favoritesStore(favoritesStore) {
    setObjectName(QStringLiteral("EffectSelection"));
    setStyleSheet(QStringLiteral("#EffectSelection { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    auto button = [&](EffectType type) {
        auto* b = new QPushButton(QString::fromStdString(EffectTypes::name(type)), this);
        AppPictures::decorate(b, EffectTypes::imageName(EffectTypes::storedIndex(type)), true);
        layout->addWidget(b);
        return b;
    };
    basicButton = button(EffectType::BASIC);
    rainbowButton = button(EffectType::RAINBOW);
    chaserButton = button(EffectType::CHASER);
    curveButton = button(EffectType::CURVE);
    sparklerButton = button(EffectType::SPARKLER);
    matrixButton = button(EffectType::MATRIX);
    // Made even without a store, so that the pointer is valid and can be connected below; a null
    // store only hides the button.
    favoriteButton = new QPushButton(QStringLiteral("Favorites"), this);
    layout->addWidget(favoriteButton);
    favoriteButton->setVisible(m_favoritesStore != nullptr);
    // An empty list would open as an empty popover.
    favoriteButton->setEnabled(m_favoritesStore && m_model.favoriteCount() > 0);
    connect(matrixButton, &QPushButton::clicked, this, [this] { showMatrixEffects(); });
    connect(favoriteButton, &QPushButton::clicked, this, [this] { showFavoriteEffects(); });
    // Each lambda keeps its own copy of b, the pointer that createEffectWithSender later looks up.
    for (auto* b : {basicButton, rainbowButton, chaserButton, curveButton, sparklerButton})
        connect(b, &QPushButton::clicked, this, [this, b] { createEffectWithSender(b); });
}

void EffectSelectionViewController::createEffectWithSender(QObject* sender) {
    // The table must cover the same five buttons as the connecting loop in the constructor; a
    // button connected there but absent here would do nothing when clicked.
    const std::pair<QObject*, EffectType> buttons[] = {{basicButton, EffectType::BASIC},
                                                       {rainbowButton, EffectType::RAINBOW},
                                                       {chaserButton, EffectType::CHASER},
                                                       {curveButton, EffectType::CURVE},
                                                       {sparklerButton, EffectType::SPARKLER}};
    for (const auto& [button, type] : buttons)
        if (sender == button) {
            m_model.chooseEffect(type);
            return;
        }
}

QWidget* EffectSelectionViewController::showMatrixEffects() {
    auto* list = new MatrixEffectSelectionViewController(m_model);
    // The popover points at the middle of the button's right edge: a button of 80 by 30 gives (80,
    // 15), in the button's own coordinates.
    presentPopover(list, matrixButton, QPoint(matrixButton->width(), matrixButton->height() / 2));
    return list;
}

QWidget* EffectSelectionViewController::showFavoriteEffects() {
    // The list takes the store by reference, so a direct call without a store has to stop before
    // the dereference.
    if (!m_favoritesStore) return nullptr;
    auto* list = new FavoriteEffectSelectionViewController(m_model, *m_favoritesStore);
    presentPopover(list, favoriteButton,
                   QPoint(favoriteButton->width(), favoriteButton->height() / 2));
    return list;
}

}  // namespace Plendra
