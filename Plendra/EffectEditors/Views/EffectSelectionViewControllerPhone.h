#pragma once

#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

#include "EffectEditors/Views/EffectSelectionViewController.h"
#include "Ground/EffectType.h"

class QLabel;
class QMessageBox;

namespace Plendra {

class EffectTitleReusableView;
class ProjectManager;

// The phone's effect chooser: static, dynamic, matrix and favourite effects
// as four sections of one list. A tap chooses or applies, then performs
// "EffectCreatedSegue"; a long press on a favourite offers to delete it.
class EffectSelectionViewControllerPhone : public EffectSelectionViewController {
public:
    static constexpr const char* effectCreatedSegue = "EffectCreatedSegue";
    static constexpr int minimumPressDurationMs = 200;

    // Performs a segue by id, this chooser its sender; the shell's presenter in the app.
    using PerformSegue = std::function<void(const char* id, QWidget* sender)>;

    EffectSelectionViewControllerPhone(EffectSelectionViewModel& model, ProjectManager& store,
                                       PerformSegue performSegue, QWidget* parent = nullptr);

    const std::vector<EffectType> staticEffects{EffectType::BASIC};
    const std::vector<EffectType> dynamicEffects{EffectType::RAINBOW, EffectType::CHASER,
                                                 EffectType::SPARKLER, EffectType::CURVE};
    const std::vector<EffectType> matrixEffects{
        EffectType::SWEEP_MATRIX,       EffectType::BURST_MATRIX,      EffectType::BUTTERFLY_MATRIX,
        EffectType::KNIGHTRIDER_MATRIX, EffectType::RANDOMFILL_MATRIX, EffectType::GRAPH_MATRIX,
        EffectType::BOUNCING_MATRIX,    EffectType::FIRE_MATRIX};

    QWidget* collectionView;
    QPointer<QMessageBox> deleteAlert;

    static int numberOfSections() { return 4; }
    int numberOfItems(int section) const;
    // "Static Effects", "Dynamic Effects", "Matrix Effects", "Favorite Effects".
    static QString headerTitle(int section);
    EffectTitleReusableView* header(int section) const;
    QWidget* cellAt(int section, int row) const;

    void didSelectItem(int section, int row);
    // A press held for the minimum duration at a point of the collection.
    void handleLongPressAt(QPoint inCollection);
    void offerFavoriteDeletion(int row);
    void reloadData();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Item {
        int section, row;
        QPointer<QWidget> cell;
    };
    const std::vector<EffectType>* section(int s) const;
    QWidget* makeEffectCell(int section, EffectType type);
    QWidget* makeFavoriteCell(size_t row);
    std::optional<std::pair<int, int>> indexPathAt(QPoint inCollection) const;

    ProjectManager& m_store;
    PerformSegue m_performSegue;
    std::vector<QPointer<EffectTitleReusableView>> m_headers;
    std::vector<Item> m_items;
    QTimer m_press;
    QPoint m_pressAt;
    bool m_longPressed = false;
};

}  // namespace Plendra
