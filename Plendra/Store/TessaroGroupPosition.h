#pragma once

#include "Store/StoreAccessors.h"
#include "Store/StoreObject.h"

namespace Plendra {

// one fixture in the order of a group. Attributes and relationships: the TessaroGroupPosition rows
// of Store/StoreSchemaTable.h.
class TessaroGroupPosition : public StoreObject {
    PLENDRA_STORE_ENTITY(TessaroGroupPosition)
};

}  // namespace Plendra
