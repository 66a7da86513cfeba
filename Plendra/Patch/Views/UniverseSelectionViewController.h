#pragma once

#include <QPushButton>
#include <QWidget>

#include "Patch/UniverseSelectionDelegate.h"

namespace Plendra {

// Universe 1 or 2: reports the choice, then closes its popover.
class UniverseSelectionViewController : public QWidget {
    Q_OBJECT
public:
    // Without a delegate a choice only closes the popover.
    explicit UniverseSelectionViewController(UniverseSelectionDelegate* universeSelectionDelegate,
                                             QWidget* parent = nullptr);
    QPushButton* universe1Button;
    QPushButton* universe2Button;
    UniverseSelectionDelegate* const universeSelectionDelegate;

    // A sender that is neither button reports nothing; the popover closes all the same.
    void universeSelected(QObject* sender);
};

}  // namespace Plendra
