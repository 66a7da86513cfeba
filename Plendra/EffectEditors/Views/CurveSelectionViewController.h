#pragma once

#include <QListWidget>
#include <functional>

namespace Plendra {

class EffectEngine;

// The list a choice parameter is picked from: a basic effect's patterns or the
// curve shapes. The choice goes into the current effect, then to the delegate.
class CurveSelectionViewController : public QListWidget {
public:
    static constexpr int curveCellHeight = 44, curveCellWidth = 180,
                         maximumNumberOfCellsVisible = 15;

    // Each choice goes to `curveSelected` once written into the current effect.
    CurveSelectionViewController(EffectEngine& engine, std::function<void(int)> curveSelected,
                                 QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void selectRow(int row);

    const std::function<void(int)> curveSelected;

private:
    EffectEngine& m_engine;
    bool m_basic;
};

}  // namespace Plendra
