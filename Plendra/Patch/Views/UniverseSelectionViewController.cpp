/*
 * Builds two alike buttons whose clicks both end in universeSelected, which tells them apart by
 * pointer, informs the delegate and then closes the popover.
 */
#include "Patch/Views/UniverseSelectionViewController.h"

#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/PopoverClose.h"

namespace Plendra {

UniverseSelectionViewController::UniverseSelectionViewController(
    UniverseSelectionDelegate* universeSelectionDelegate, QWidget* parent)
    : QWidget(parent), universeSelectionDelegate(universeSelectionDelegate) {
    setObjectName(QStringLiteral("UniverseSelectionViewController"));
    auto* layout = new QVBoxLayout(this);
    // Called only inside the constructor, so it may capture by reference; the click handler lives
    // on and therefore captures the button pointer by value.
    auto button = [&](int n) {
        auto* b = new QPushButton(QString::fromStdString(localizedText("Universe")) +
                                      QLatin1Char(' ') + QString::number(n),
                                  this);
        b->setObjectName(QStringLiteral("universe%1Button").arg(n));
        b->setMinimumSize(160, 44);
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, b] { universeSelected(b); });
        return b;
    };
    universe1Button = button(1);
    universe2Button = button(2);
}

void UniverseSelectionViewController::universeSelected(QObject* sender) {
    // The second button gives 2; 0 means that no button matched and keeps the delegate from being
    // called.
    const int64_t n = sender == universe1Button ? 1 : sender == universe2Button ? 2 : 0;
    if (n && universeSelectionDelegate) universeSelectionDelegate->universeSelected(n);
    closeEnclosingPopover(this);
}

}  // namespace Plendra
