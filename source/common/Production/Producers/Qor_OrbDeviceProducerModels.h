#pragma once

#include "ObjectModel/Qor_DeviceTypeId.h"

class Qor_OrbDeviceProducer;

// The library's own producer of each produced model, behind the registry's recorded rows.
class Qor_OrbDeviceProducerModels {
public:
    // A new producer for the type id, or null (no error) for a type without one or
    // when out of memory.
    static Qor_OrbDeviceProducer* create(Qor_DeviceTypeId id);
};
