#pragma once

#include "Store/StoreAccessors.h"
#include "Store/StoreObject.h"

namespace Plendra {

// one scene of an area. Attributes and relationships: the TessaroScene rows of
// Store/StoreSchemaTable.h.
class TessaroScene : public StoreObject {
    PLENDRA_STORE_ENTITY(TessaroScene)
    // The triggers keep the order they were added in.
    void removeObjectFromCalendarTriggersAtIndex(size_t index);
};

}  // namespace Plendra
