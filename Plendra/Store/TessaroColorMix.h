#pragma once

#include "Store/StoreAccessors.h"
#include "Store/StoreObject.h"

namespace Plendra {

// one colour step of a layer, or one colour of the user palette. Attributes and relationships: the
// TessaroColorMix rows of Store/StoreSchemaTable.h.
class TessaroColorMix : public StoreObject {
    PLENDRA_STORE_ENTITY(TessaroColorMix)
};

}  // namespace Plendra
