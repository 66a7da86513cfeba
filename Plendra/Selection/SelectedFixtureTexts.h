#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Store/ProjectManager.h"

namespace Plendra {

class FixtureModel;

// What the selected views' stored fixtures have in common, for the editors
// a long press opens.
namespace SelectedFixtureTexts {
// The selected views' stored fixtures, earliest selected first.
std::vector<TessaroFixture*> selectedFixturesInSelectionOrder(const FixtureModel& model);
// The shared name, the empty text for a fixture without one, "Various" when they differ.
std::string selectedFixturesName(const FixtureModel& model);
// Every selected fixture's type holds an upper-case R, G or B (true when none is selected).
bool selectedFixturesAreColorFixtures(const FixtureModel& model);
// 1: one shared type of a single channel; 0: colour fixtures; 2: anything else.
int selectedFixturesChannelKind(const FixtureModel& model);
// The channel type whose letters are exactly the earliest selected fixture's type; RED else.
CHANNEL_TYPE channelTypeOfFirstSelectedFixture(const FixtureModel& model);
// One selected view: its fixture's address padded to three digits; else "Various".
std::string selectedFixtureAddressText(const FixtureModel& model);
// Every selected fixture agrees with the earliest selected one (false when none is selected).
bool selectedFixturesShareArea(const FixtureModel& model);
bool selectedFixturesShareName(const FixtureModel& model);
bool selectedFixturesShareRotation(const FixtureModel& model);
bool selectedFixturesShareArrangement(const FixtureModel& model);
// The stored shape numbers agree, or all equal the kind's number (true when none is selected).
bool selectedFixturesShareShape(const FixtureModel& model);
bool selectedFixturesHaveShape(const FixtureModel& model, AddFixtureType kind);
// The shared area's name (empty without one), else "Various".
std::string selectedFixturesAreaName(const FixtureModel& model);
// The shared rotation as whole degrees, else "Various".
std::string commonRotationOfSelectedFixtures(const FixtureModel& model);
// The shared arrangement, else -1.
int16_t selectedFixturesArrangement(const FixtureModel& model);
// The shape segment: 0 round (stored shape 1) or no agreement, 1 any other shape.
int selectedFixturesShape(const FixtureModel& model);
// The editor a channel kind opens.
const char* colorEditorSegue(int kind);
}  // namespace SelectedFixtureTexts

}  // namespace Plendra
