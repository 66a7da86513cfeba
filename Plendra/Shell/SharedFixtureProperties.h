#pragma once

#include "Ground/ShellSettings.h"
#include "Patch/FixturePropertyViewModel.h"

namespace Plendra {

class AreaSelectorViewModel;
class EffectEngine;
class LightUpFixtureModel;

// What the canvas of `engine` and its effects give the fixture property model: the area
// list it refreshes, the light-up of a changed fixture and the layout's idiom.
FixturePropertyViewModel::Neighbours fixturePropertyNeighbours(EffectEngine& engine,
                                                               AreaSelectorViewModel& areas,
                                                               LightUpFixtureModel& lightUp,
                                                               Idiom idiom);
// The program's one fixture property model, the one the assembly made.
FixturePropertyViewModel& sharedFixtureProperties();

}  // namespace Plendra
