#pragma once

#include "Store/StoreAccessors.h"
#include "Store/StoreObject.h"

namespace Plendra {

// one area (zone) of an installation inside a project. Attributes and relationships: the
// TessaroArea rows of Store/StoreSchemaTable.h.
class TessaroArea : public StoreObject {
    PLENDRA_STORE_ENTITY(TessaroArea)
};

}  // namespace Plendra
