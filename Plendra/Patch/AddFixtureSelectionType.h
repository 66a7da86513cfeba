#pragma once

namespace Plendra {

// The property an option list is choosing, shared by the add-fixture flow and the
// fixture property screens.
enum class AddFixtureSelectionType {
    FIXTURE_TYPE,
    SIZE,
    NUMBER_OF_FIXTURES,
    WIDTH,
    HEIGHT,
    PATCHING,
    AREA,
    ROTATION
};

}  // namespace Plendra
