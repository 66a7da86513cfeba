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

    explicit CurveSelectionViewController(EffectEngine& engine, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void selectRow(int row);

    std::function<void(int)> curveSelected;

private:
    EffectEngine& m_engine;
    bool m_basic;
};

}  // namespace Plendra
