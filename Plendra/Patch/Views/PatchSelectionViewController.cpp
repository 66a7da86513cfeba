/*
 * Offers two buttons, one per patch type, and reports the clicked one to a delegate. Each button
 * is connected to its own public slot, and both slots go through choose(), so calling a slot
 * directly has the same effect as a click.
 */
#include "Patch/Views/PatchSelectionViewController.h"

#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/PopoverClose.h"

namespace Plendra {

PatchSelectionViewController::PatchSelectionViewController(
    PatchSelectionDelegate* patchSelectionDelegate, QWidget* parent)
    : QWidget(parent), patchSelectionDelegate(patchSelectionDelegate) {
    setObjectName(QStringLiteral("PatchSelectionViewController"));
    auto* layout = new QVBoxLayout(this);
    // The slot is passed in as a member pointer and must match the type, which here supplies only
    // the caption.
    auto button = [&](PatchType type, const char* name,
                      void (PatchSelectionViewController::*action)()) {
        auto* b = new QPushButton(
            QString::fromStdString(localizedText(std::string(patchTypeText(type)))), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumSize(200, 44);
        layout->addWidget(b);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    dmx512Button =
        button(PatchType::DMX512, "dmx512Button", &PatchSelectionViewController::dmx512Selected);
    dontPatchButton = button(PatchType::DONT_PATCH, "dontPatchButton",
                             &PatchSelectionViewController::dontPatchSelected);
}

void PatchSelectionViewController::dmx512Selected() { choose(PatchType::DMX512); }

void PatchSelectionViewController::dontPatchSelected() { choose(PatchType::DONT_PATCH); }

void PatchSelectionViewController::choose(PatchType type) {
    // The delegate is a plain pointer that is not owned and cannot be reset, so it must outlive
    // this widget. It must not delete the widget during the call either, as the closing below
    // still needs it.
    if (patchSelectionDelegate) patchSelectionDelegate->patchTypeSelected(type);
    closeEnclosingPopover(this);
}

}  // namespace Plendra
