#pragma once

#include "Store/StoreAccessors.h"
#include "Store/StoreObject.h"

namespace Plendra {

// one DMX channel of a fixture (entity "TessaroChannel"); a fetched channel tells its kind by type
// and initials. Attributes and relationships: the Channel rows of Store/StoreSchemaTable.h.
class Channel : public StoreObject {
    PLENDRA_STORE_ENTITY(Channel)
};

}  // namespace Plendra
