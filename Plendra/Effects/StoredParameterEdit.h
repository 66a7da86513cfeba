#pragma once

#include <functional>

#include "Ground/EffectParameterName.h"

namespace Plendra {

class EffectEngine;
class ProjectManager;

// Runs `edit`, which sets `name` on the current effect, so that what the
// effect keeps of it in its layer also reaches the store's current layer: the
// editors' changes are then saved or rolled back with the project. Only that
// one parameter is written; without a stored current layer, or while show data
// is generated, `edit` alone runs.
void editStoredLayerParameter(EffectEngine& engine, ProjectManager* store, EffectParameterName name,
                              const std::function<void()>& edit);
// Sets a parameter on the current effect that way: the one road by which an editor, the
// speed page or a new effect's starting values reach the effect.
void setStoredParameter(EffectEngine& engine, ProjectManager* store, EffectParameterName name,
                        int value);

}  // namespace Plendra
