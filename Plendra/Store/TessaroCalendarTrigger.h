#pragma once

#include "Store/StoreAccessors.h"
#include "Store/StoreObject.h"

namespace Plendra {

// one date-and-time rule that starts a scene. Attributes and relationships: the
// TessaroCalendarTrigger rows of Store/StoreSchemaTable.h.
class TessaroCalendarTrigger : public StoreObject {
    PLENDRA_STORE_ENTITY(TessaroCalendarTrigger)
};

}  // namespace Plendra
