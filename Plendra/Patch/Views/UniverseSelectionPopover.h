#pragma once

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <functional>

namespace Plendra {

// Universe 1 or 2: reports the choice, then closes its popover.
class UniverseSelectionPopover : public QWidget {
    Q_OBJECT
public:
    explicit UniverseSelectionPopover(QWidget* parent = nullptr);
    QPushButton* universe1Button;
    QPushButton* universe2Button;
    std::function<void(int64_t)> universeSelected;

    // A sender that is neither button reports nothing; the popover closes all the same.
    void universeSelectedBy(QObject* sender);
};

}  // namespace Plendra
