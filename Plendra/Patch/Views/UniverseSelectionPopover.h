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
    // The choice goes to `universeSelected` (nullptr: nowhere).
    explicit UniverseSelectionPopover(std::function<void(int64_t)> universeSelected,
                                      QWidget* parent = nullptr);
    QPushButton* universe1Button;
    QPushButton* universe2Button;

    // A sender that is neither button reports nothing; the popover closes all the same.
    void universeSelectedBy(QObject* sender);

private:
    const std::function<void(int64_t)> m_universeSelected;
};

}  // namespace Plendra
