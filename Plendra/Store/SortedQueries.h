#pragma once

#include <cstdint>
#include <vector>

#include "Store/StoreEntities.h"

namespace Plendra {

class ObjectContext;

// The one order of every list of project objects. Sorts are stable; a missing
// date counts as the time of the comparison.
std::vector<TessaroProject*> projectsInOrder(
    std::vector<TessaroProject*> projects);                                   // newest first
std::vector<TessaroArea*> areasInOrder(const TessaroProject& project);        // oldest first
std::vector<TessaroScene*> scenesInOrder(const TessaroArea& area);            // oldest first
std::vector<TessaroGroup*> groupsInOrder(const TessaroArea& area);            // oldest first
std::vector<TessaroLayer*> layersInOrder(std::vector<TessaroLayer*> layers);  // highest first
std::vector<TessaroFixturePosition*> fixturePositionsInOrder(const TessaroLayer& layer);
std::vector<TessaroColorMix*> colorMixesInOrder(const TessaroLayer& layer);
std::vector<TessaroColorMix*> paletteInOrder(std::vector<TessaroColorMix*> colors);
std::vector<TessaroGroupPosition*> groupPositionsInOrder(const TessaroGroup& group);

// The largest end time of the layers (units of 10 ms); 0 for none.
int64_t latestEndTime(const std::vector<TessaroLayer*>& layers);
// The layers of the area that also belong to the scene, highest first.
std::vector<TessaroLayer*> layersOfScene(const TessaroScene* scene, const TessaroArea* area);
// Moves the layer at `from` to `to` of the shortened list and renumbers the
// list: the first layer gets the highest position, the last 1. False (list
// untouched) for indexes outside the list.
bool moveLayerInList(std::vector<TessaroLayer*>& layers, size_t from, size_t to);

// A new object of the same entity with every attribute copied by name.
StoreObject* copyAttributes(const StoreObject& object, ObjectContext& context);
template <class T>
T* copyAttributes(const T& object, ObjectContext& context) {
    return static_cast<T*>(copyAttributes(static_cast<const StoreObject&>(object), context));
}

// The project manager's unique-name search: true for ".".
bool isNameSeparator(char c);

}  // namespace Plendra
