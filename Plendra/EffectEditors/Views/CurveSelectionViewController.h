#pragma once

#include <QListWidget>

#include "EffectEditors/Views/CurveSelectionDelegate.h"
#include "Presentation/Views/DelegatePointer.h"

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

    // Each choice goes to the delegate once written into the current effect; a delegate that is
    // an object (a screen) is told only while it exists, as the list may outlive it.
    void setCurveSelectionDelegate(CurveSelectionDelegate* delegate);
    CurveSelectionDelegate* curveSelectionDelegate() const { return m_delegate.get(); }

private:
    DelegatePointer<CurveSelectionDelegate> m_delegate;
    EffectEngine& m_engine;
    bool m_basic;
};

}  // namespace Plendra
