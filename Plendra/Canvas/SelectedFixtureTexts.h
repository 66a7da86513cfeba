#pragma once

#include <string>

namespace Plendra {

class FixtureModel;

// What the selected views' stored fixtures have in common, for the editors
// a long press opens.
namespace SelectedFixtureTexts {
// The shared name, the empty text for a fixture without one, "Various" when they differ.
std::string selectedFixturesName(const FixtureModel& model);
// Every selected fixture's type holds an upper-case R, G or B (true when none is selected).
bool selectedFixturesAreColorFixtures(const FixtureModel& model);
// 1: one shared type of a single channel; 0: colour fixtures; 2: anything else.
int selectedFixturesChannelKind(const FixtureModel& model);
// The editor a channel kind opens.
const char* colorEditorSegue(int kind);
}  // namespace SelectedFixtureTexts

}  // namespace Plendra
