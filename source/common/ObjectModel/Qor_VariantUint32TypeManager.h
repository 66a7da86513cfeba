#pragma once

#include "ObjectModel/Qor_VariantBasicTypeManager.h"

// Unsigned 32-bit values also give the colour they pack (red in bits 0-7).
class Qor_VariantUint32TypeManager : public Qor_VariantBasicTypeManager<unsigned int> {
public:
    Qor_VariantUint32TypeManager()
        : Qor_Object("Qor_VariantUint32TypeManager"),
          Qor_VariantBasicTypeManager<unsigned int>(Qor_Variant::VT_UINT32) {
        addVariantConverter(Qor_Variant::VT_Qor_RgbColor8, &Qor_VariantUint32ToRgbColor8);
    }
};
