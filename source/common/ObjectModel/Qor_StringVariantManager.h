#pragma once

#include "ObjectModel/Qor_VariantPointedTypeManager.h"

// Texts are parsed into numbers; there is no text to bool.
class Qor_StringVariantManager : public Qor_VariantPointedTypeManager<std::string> {
public:
    Qor_StringVariantManager()
        : Qor_Object("Qor_StringVariantManager"),
          Qor_VariantPointedTypeManager<std::string>(Qor_Variant::VT_Qor_String) {
        addVariantConverter(Qor_Variant::VT_INTEGER, &Qor_VariantStringTo<int>);
        addVariantConverter(Qor_Variant::VT_DOUBLE, &Qor_VariantStringTo<double>);
        addVariantConverter(Qor_Variant::VT_UINT32, &Qor_VariantStringTo<unsigned int>);
        addVariantConverter(Qor_Variant::VT_UINT8, &Qor_VariantStringTo<unsigned char>);
        addVariantConverter(Qor_Variant::VT_UINT16, &Qor_VariantStringTo<unsigned short>);
        addVariantConverter(Qor_Variant::VT_UINT64, &Qor_VariantStringTo<unsigned long long>);
    }
};
