#pragma once

#include "Store/StoreAccessors.h"
#include "Store/StoreObject.h"

namespace Plendra {

// one fixture cell in the running order of a layer. Attributes and relationships: the
// TessaroFixturePosition rows of Store/StoreSchemaTable.h.
class TessaroFixturePosition : public StoreObject {
    PLENDRA_STORE_ENTITY(TessaroFixturePosition)
};

}  // namespace Plendra
