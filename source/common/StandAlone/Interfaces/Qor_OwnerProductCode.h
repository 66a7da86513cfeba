#pragma once

#include "ObjectModel/Qor_ProductCode.h"

class Qor_OrbDevice;

// The product code of the device a show specification belongs to (its getProductCode). The
// specification templates ask it here; the device bases, a layer above, define it.
Qor_ProductCode Qor_OwnerProductCode(const Qor_OrbDevice& device);
