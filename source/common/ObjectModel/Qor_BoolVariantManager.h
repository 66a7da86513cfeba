#pragma once

#include "ObjectModel/Qor_VariantBasicTypeManager.h"

// Bools also give a colour: white for true, black for false.
class Qor_BoolVariantManager : public Qor_VariantBasicTypeManager<bool> {
public:
    Qor_BoolVariantManager()
        : Qor_Object("Qor_BoolVariantManager"),
          Qor_VariantBasicTypeManager<bool>(Qor_Variant::VT_BOOL) {
        addVariantConverter(Qor_Variant::VT_Qor_RgbColor8, &Qor_VariantBoolToRgbColor8);
    }
};
