#pragma once

#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_VariantPointedTypeManager.h"

// A variant holding a named variant converts exactly as the named value does.
class Qor_NamedVariantTypeManager : public Qor_VariantPointedTypeManager<Qor_NamedVariant> {
public:
    Qor_NamedVariantTypeManager()
        : Qor_Object("Qor_NamedVariantTypeManager"),
          Qor_VariantPointedTypeManager<Qor_NamedVariant>(Qor_Variant::VT_Qor_NamedVariant) {}

    Qor_Variant convertTo(Qor_Variant::VariantType target, const Qor_Variant* source,
                          bool* ok) const override;
};
