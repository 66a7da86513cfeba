#pragma once

#include "Store/StoreAccessors.h"
#include "Store/StoreObject.h"

namespace Plendra {

// one fixture placed on the canvas of an area; it occupies channel count x rows x columns DMX slots
// from its address. Attributes and relationships: the TessaroFixture rows of
// Store/StoreSchemaTable.h.
class TessaroFixture : public StoreObject {
    PLENDRA_STORE_ENTITY(TessaroFixture)
};

}  // namespace Plendra
