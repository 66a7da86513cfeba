/*
 * Shows the canvas's selection modes as buttons, with the current one highlighted, plus a button
 * that selects everything. A mode button closes the popover, then writes its mode to the fixture
 * model and has the model update. Select all leaves the mode alone and runs a callback given at
 * construction. buttonOf() ties modes to buttons in both directions: for the first highlight and
 * for finding the mode of a click.
 */
#include "Patch/Views/SelectFixtureModeViewController.h"

#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/PopoverClose.h"

namespace Plendra {

SelectFixtureModeViewController::SelectFixtureModeViewController(
    FixtureModel& model, bool designScreenShown, std::function<void()> selectAllFixtures,
    QWidget* parent)
    : QWidget(parent), m_model(model), m_selectAllFixtures(std::move(selectAllFixtures)) {
    setObjectName(QStringLiteral("SelectFixtureModeViewController"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto button = [&](const char* title, const char* name) {
        auto* b = new QPushButton(QString::fromStdString(localizedText(title)), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoFillBackground(true);
        layout->addWidget(b);
        return b;
    };
    selectSingleButton = button("Select", "selectSingleButton");
    selectBoxButton = button("Box Select", "selectBoxButton");
    deselectBoxButton = button("Box Deselect", "deselectBoxButton");
    warpButton = button("Warp", "warpButton");
    selectAllButton = button("Select All", "selectAllButton");
    setFixedSize(200, designScreenShown ? 168 : 210);
    // Select all is left out of this loop because it has no mode; buttonOf() never returns it.
    for (auto* b : {selectSingleButton, selectBoxButton, deselectBoxButton, warpButton})
        connect(b, &QPushButton::clicked, this, [this, b] { modeSelected(b); });
    connect(selectAllButton, &QPushButton::clicked, this,
            &SelectFixtureModeViewController::selectAll);
    // Must come after the buttons are created, since buttonOf() returns these members.
    highlight(buttonOf(m_model.currentFixtureModeType));
}

QPushButton* SelectFixtureModeViewController::buttonOf(FixtureModeType mode) const {
    switch (mode) {
        case FixtureModeType::SELECT_SINGLE:
            return selectSingleButton;
        case FixtureModeType::SELECT_BOX:
            return selectBoxButton;
        case FixtureModeType::DESELECT_BOX:
            return deselectBoxButton;
        case FixtureModeType::WARP:
            return warpButton;
    }
    // Reached only by a value outside the four modes; highlight() accepts the null and does
    // nothing.
    return nullptr;
}

void SelectFixtureModeViewController::highlight(QPushButton* button) {
    if (!button) return;
    // Starts from the button's own palette, so only the background and text colours change.
    QPalette dark = button->palette();
    dark.setColor(QPalette::Button, QColor::fromRgbF(0.2f, 0.2f, 0.2f));
    dark.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(dark);
    button->setProperty("highlighted", true);
}

// A sender that is not a push button closes the popover without changing the mode.
void SelectFixtureModeViewController::modeSelected(QObject* sender) {
    auto* button = qobject_cast<QPushButton*>(sender);
    if (button) highlight(button);
    closeEnclosingPopover(this);
    for (auto mode : {FixtureModeType::SELECT_BOX, FixtureModeType::DESELECT_BOX,
                      FixtureModeType::SELECT_SINGLE, FixtureModeType::WARP}) {
        // Looks the mode up backwards: a click on warpButton fails for the first three modes and
        // matches at WARP. The mode is set before updateMode(), which takes no argument.
        if (button && buttonOf(mode) == button) {
            m_model.currentFixtureModeType = mode;
            m_model.updateMode();
            return;
        }
    }
}

void SelectFixtureModeViewController::selectAll() {
    const auto selectAllFixtures = m_selectAllFixtures;  // closing may take the popover away
    closeEnclosingPopover(this);
    // An empty callback is allowed; the button then only closes the popover.
    if (selectAllFixtures) selectAllFixtures();
}

}  // namespace Plendra
