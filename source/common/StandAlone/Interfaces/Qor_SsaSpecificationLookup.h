#pragma once

#include "ObjectModel/Qor_DeviceTypeId.h"
#include "ObjectModel/Qor_ProductCode.h"

class Qor_SsaSpecification;

// A new sampled specification for a model without a device, owned by the caller; null for
// a type id of no sampled model (12, 14, 29, 31, 33 and 41 are the sampled ones).
Qor_SsaSpecification* Qor_GetSampledStandAloneSpecificationsForDevice(Qor_DeviceTypeId device,
                                                                      Qor_ProductCode productCode);
