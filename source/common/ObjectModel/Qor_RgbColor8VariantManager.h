#pragma once

#include "ObjectModel/Qor_VariantPointedTypeManager.h"

// Colours give their packed value and whether they are not black.
class Qor_RgbColor8VariantManager : public Qor_VariantPointedTypeManager<Qor_RgbColor8> {
public:
    Qor_RgbColor8VariantManager()
        : Qor_Object("Qor_RgbColor8VariantManager"),
          Qor_VariantPointedTypeManager<Qor_RgbColor8>(Qor_Variant::VT_Qor_RgbColor8) {
        addVariantConverter(Qor_Variant::VT_UINT32, &Qor_VariantRgbColor8ToUint32);
        addVariantConverter(Qor_Variant::VT_BOOL, &Qor_VariantRgbColor8ToBool);
    }
};
