#pragma once

#include "Patch/FixturePropertyViewModel.h"

namespace Plendra {

class EffectEngine;

// What the canvas of `engine` and its effects give the fixture property model.
FixturePropertyViewModel::Neighbours fixturePropertyNeighbours(EffectEngine& engine);
// The program's one fixture property model, made on first use over the shared store
// and engine.
FixturePropertyViewModel& sharedFixtureProperties();

}  // namespace Plendra
