#pragma once

#include "Store/StoreAccessors.h"
#include "Store/StoreObject.h"

namespace Plendra {

// the container of the favourite layers (one per store). Attributes and relationships: the
// TessaroFavoriteLayers rows of Store/StoreSchemaTable.h.
class TessaroFavoriteLayers : public StoreObject {
    PLENDRA_STORE_ENTITY(TessaroFavoriteLayers)
};

}  // namespace Plendra
