#pragma once

#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_VariantPointedTypeManager.h"

// IPv4 addresses also give their 32-bit value, first octet in the top byte.
class Qor_HostAddressVariantManager : public Qor_VariantPointedTypeManager<Qor_HostAddress> {
public:
    Qor_HostAddressVariantManager()
        : Qor_Object("Qor_HostAddressVariantManager"),
          Qor_VariantPointedTypeManager<Qor_HostAddress>(Qor_Variant::VT_Qor_HostAddress) {
        addVariantConverter(Qor_Variant::VT_UINT32, &Qor_VariantHostAddressToUint32);
    }
};
