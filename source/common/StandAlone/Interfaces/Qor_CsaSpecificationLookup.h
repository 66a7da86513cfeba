#pragma once

#include "ObjectModel/Qor_DeviceTypeId.h"
#include "ObjectModel/Qor_ProductCode.h"

class Qor_CsaSpecification;

// A new computed specification for a model without a device, owned by the caller; null for
// a type id of no computed model.
Qor_CsaSpecification* Qor_GetComputedStandAloneSpecificationsForDevice(Qor_DeviceTypeId device,
                                                                       Qor_ProductCode productCode);
