#pragma once

#include "Store/StoreAccessors.h"
#include "Store/StoreObject.h"

namespace Plendra {

// one named fixture group of an area. Attributes and relationships: the TessaroGroup rows of
// Store/StoreSchemaTable.h.
class TessaroGroup : public StoreObject {
    PLENDRA_STORE_ENTITY(TessaroGroup)
};

}  // namespace Plendra
