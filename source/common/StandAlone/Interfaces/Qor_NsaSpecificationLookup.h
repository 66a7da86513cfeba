#pragma once

#include "ObjectModel/Qor_DeviceTypeId.h"
#include "ObjectModel/Qor_ProductCode.h"

class Qor_NsaSpecification;

// A new NSA specification for a model without a device, owned by the caller; null for a
// type id that plays no NSA show. Computed and sampled models answer through their NSA
// wrapper.
Qor_NsaSpecification* Qor_GetNsaSpecificationsForDevice(Qor_DeviceTypeId device,
                                                        Qor_ProductCode productCode);
