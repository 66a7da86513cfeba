#pragma once

#include "Qor_DeviceTypeId.h"
#include "Qor_ProductCode.h"

class Qor_NsaSpecification;

// A new NSA specification for a model without a device, owned by the caller; null for a
// type id that plays no NSA show. Computed models answer through their NSA wrapper; sampled
// models answer error 19 until their specification exists.
Qor_NsaSpecification* Qor_GetNsaSpecificationsForDevice(Qor_DeviceTypeId device,
                                                        Qor_ProductCode productCode);
