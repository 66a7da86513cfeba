/*
 * Offers two buttons, one per patch type, and passes the clicked type to a callback. Both buttons
 * are built by one local helper and end in choose(), which reports first and closes afterwards.
 */
#include "Patch/Views/PatchSelectionPopover.h"

#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/PopoverClose.h"

namespace Plendra {

PatchSelectionPopover::PatchSelectionPopover(std::function<void(PatchType)> patchTypeSelected,
                                             QWidget* parent)
    : QWidget(parent), m_patchTypeSelected(std::move(patchTypeSelected)) {
    setObjectName(QStringLiteral("PatchSelectionPopover"));
    auto* layout = new QVBoxLayout(this);
    auto button = [&](PatchType type, const char* name) {
        auto* b = new QPushButton(
            QString::fromStdString(localizedText(std::string(patchTypeText(type)))), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(200, 44);
        layout->addWidget(b);
        // The type is captured by value, since the helper's parameter is gone by the time of a
        // click.
        connect(b, &QPushButton::clicked, this, [this, type] { choose(type); });
        return b;
    };
    dmx512Button = button(PatchType::DMX512, "dmx512Button");
    dontPatchButton = button(PatchType::DONT_PATCH, "dontPatchButton");
}

void PatchSelectionPopover::choose(PatchType type) {
    if (m_patchTypeSelected) m_patchTypeSelected(type);
    // Still uses this object after the callback has run, so the callback must not delete the
    // popover.
    closeEnclosingPopover(this);
}

}  // namespace Plendra
