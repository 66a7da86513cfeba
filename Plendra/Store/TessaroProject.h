#pragma once

#include "Store/StoreAccessors.h"
#include "Store/StoreObject.h"

namespace Plendra {

// one project. Attributes and relationships: the TessaroProject rows of Store/StoreSchemaTable.h.
class TessaroProject : public StoreObject {
    PLENDRA_STORE_ENTITY(TessaroProject)
};

}  // namespace Plendra
