/*
 * Keeps the known cell and segue identifiers as two fixed lists, tests strings against them, and
 * converts the fixture type to and from its stored number. The lists are built once, on first use,
 * and the tests walk them from the front, comparing whole strings. The two number conversions are
 * separate switches that must stay mirror images of each other.
 */
#include "Shell/ShellIdentifiers.h"

namespace Plendra {

// Exactly as the screens register and dequeue them: case matters, and some
// carry no "Cell" or "Segue" suffix.
const std::vector<std::string>& cellIdentifiers() {
    // "EffectTimeCell" and "effectTimeCell" are two different entries that differ only in their
    // first letter, so neither a case-insensitive comparison nor tidying up the spelling would
    // keep them apart.
    static const std::vector<std::string> identifiers = {
        "EffectTimeCell",
        "HeaderEffectViewCell",
        "WizardEffectCell",
        "HeaderEffectView",
        "WizardAreaCellPhone",
        "WizardAreaCell",
        "InfoDeviceCell",
        "effectColorCell",
        "CurveSelectionCell",
        "parameterEffectCellPhone",
        "effectParameterCell",
        "effectListCell",
        "effectSwitchCell",
        "effectDirectionCell",
        "effectSpeedCell",
        "effectTimeCell",
        "SectionHeader",
        "FavoriteEffectCellPhone",
        "MatrixEffectSelectionCell",
        "FavoriteEffectSelectionCell",
        "SceneCell",
        "PlayWriteSceneCell",
        "SceneSettingSelectionCell",
        "SceneSettingCalendarCell",
        "SceneSettingCell",
        "SceneSettingNameCell",
        "CalendarTriggeringCell",
        "addColorCell",
        "EditCalendarRepeatingTimeCell",
        "EditCalendarDateRangeCell",
        "EditCalendarDateCell",
        "EditCalendarTimeCell",
        "SelectionDateTwoPickerCell",
        "SelectionDatePickerCell",
        "SelectionDateHeaderCell",
        "NavigationCell",
        "SelectFixturePropertyCell",
        "SelectFixturePropertyCellPrimary",
        "SelectFixturePropertyCustomCellPrimary",
        "SegmentCell",
        "PickerCell",
        "YearCalendarSelectionCell",
        "AddFixtureCell",
        "EmptyCell",
        "MenuNavigationCell",
        "MenuNavigationTitleCell",
        "ProjectCell",
        "EffectCell",
        "AreaSelectorCell",
        "AreaSelectorAddAreaCell",
        "LayerSelectorCell",
        "LayerSelectorAddAreaCell",
        "FixturePropertyCell",
        "AddFixturesCell",
        "AddFixturesControlCell",
        "FixtureEditCompleteCell",
        "ChoosePatchCell",
        "NameCell",
        "CustomFixtureCell",
        "PatchCell",
        "MatrixArrangementCell",
        "EffectSpeedTableViewCell",
        "EffectTimeTableViewCell",
        "ColorMixingChannelCell",
        "UserPalletteCell",
        "PlayWriteSceneCellPhone",
        "playWriteAreaCell",
        "timelineEffectCell",
        "SceneAreaCell",
        "CircleColorAreaCell",
    };
    return identifiers;
}

// The header repeats three of these strings as constants (kBackToProjectViewSegue,
// kFixtureArrangerSegue, kInfoDeviceSegue). Nothing ties the two places together, so a renamed
// segue has to be changed in both.
const std::vector<std::string>& segueIdentifiers() {
    static const std::vector<std::string> identifiers = {
        "AdvancedColorSegue",
        "EditCalendarTriggerSegue",
        "FixturePropertyViewSegue",
        "AddFixtureSegue",
        "FixtureArrangerSegue",
        "BackToProjectViewSegue",
        "BackToFixtureArrangerSegue",
        "UnwindFromAdvancedColor",
        "FixtureCreatorSegue",
        "LogInSegue",
        "SelectFixturePropertySegue",
        "EditSelectionSegue",
        "AddFixtureChoiceSegue",
        "FixtureAreaPropertySegue",
        "NumberOfFixturesPropertySegue",
        "FixtureSizePropertySegue",
        "RotationSliderSegue",
        "FixtureAddressPropertySegue",
        "FixturePropertiesViewSegue",
        "AreaSelectorSegue",
        "LayerSelectorSegue",
        "SelectFixtureModeSegue",
        "EffectSelectionSegue",
        "EditFixtureSegue",
        "PatchSelectionSegue",
        "UniverseSelectionSegue",
        "EditAreaSegue",
        "EditFixtureGroupSegue",
        "EditLayerSegue",
        "FixturePropertySelectionCustomSegue",
        "CustomFixtureSegue",
        "PatchSegue",
        "FixtureGroupButtonSegue",
        "BackToFixtureEditSegue",
        "BackToFixtureProperty",
        "SceneAreaSegue",
        "SceneSelectionSegue",
        "SelectColorSegue",
        "SingleChannelSliderSegue",
        "MultipleChannelTypePopUpSegue",
        "EditParameterEffectSegue",
        "EditEffectSegue",
        "MatrixArrangementPropertySegue",
        "EffectCreatedSegue",
        "SceneSelectionPhone",
        "AreaSelectionPhone",
        "EditEffectTimeSegue",
        "DeleteProjectSegue",
        "PlayWriteSelectAreaSegue",
        "SceneSettingSegue",
        "EditScenePopoverSegue",
        "NimbrelSegue",
        "MatrixSelectorSegue",
        "CurveSelectorSegue",
        "InfoDeviceSegue",
        "WritingProgressionSegue",
    };
    return identifiers;
}

// A linear search, which is enough for a list this short. The match is exact: "SceneCell" is
// found, while "sceneCell", "Scene" and the empty string are not.
bool isCellIdentifier(std::string_view identifier) {
    for (const auto& known : cellIdentifiers())
        if (known == identifier) return true;
    return false;
}

// Works like isCellIdentifier() on the other list; an identifier from the cell list, such as
// "PatchCell", is not found here although "PatchSegue" is.
bool isSegueIdentifier(std::string_view identifier) {
    for (const auto& known : segueIdentifiers())
        if (known == identifier) return true;
    return false;
}

// The numbers are spelled out instead of cast, so the stored values do not depend on how the
// enumeration is declared or ordered. A number outside 1 to 5 gives nullopt, which the caller has
// to handle: 3 gives MATRIX, 0 and 6 give nothing.
std::optional<AddFixtureType> addFixtureTypeFromRaw(uint16_t raw) {
    switch (raw) {
        case 1:
            return AddFixtureType::MONO;
        case 2:
            return AddFixtureType::COLOUR;
        case 3:
            return AddFixtureType::MATRIX;
        case 4:
            return AddFixtureType::STRIP;
        case 5:
            return AddFixtureType::CUSTOM;
        default:
            return std::nullopt;
    }
}

// The inverse of addFixtureTypeFromRaw(): STRIP gives 4, and 4 gives STRIP again. A new type needs
// a case in both switches and a number not used before, or stored values change their meaning.
// There is no default case, so a compiler that checks switches over enumerations can report a type
// left out.
uint16_t addFixtureTypeRaw(AddFixtureType type) {
    switch (type) {
        case AddFixtureType::MONO:
            return 1;
        case AddFixtureType::COLOUR:
            return 2;
        case AddFixtureType::MATRIX:
            return 3;
        case AddFixtureType::STRIP:
            return 4;
        case AddFixtureType::CUSTOM:
            return 5;
    }
    // Reached only by a value that is none of the five types. Its 0 is a number
    // addFixtureTypeFromRaw() turns into nullopt, so it cannot be read back as a real type.
    return 0;
}

}  // namespace Plendra
