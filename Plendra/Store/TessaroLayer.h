#pragma once

#include "Store/StoreAccessors.h"
#include "Store/StoreObject.h"

namespace Plendra {

// one effect instance (a layer of a scene), or a favourite layer. Attributes and relationships: the
// TessaroLayer rows of Store/StoreSchemaTable.h.
class TessaroLayer : public StoreObject {
    PLENDRA_STORE_ENTITY(TessaroLayer)
};

}  // namespace Plendra
