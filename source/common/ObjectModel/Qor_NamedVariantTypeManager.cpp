/*
 * Converts a variant that holds a named variant by handing the request to the held value; null or
 * unusable input gives an empty variant and a false ok.
 */
#include "ObjectModel/Qor_NamedVariantTypeManager.h"

Qor_Variant Qor_NamedVariantTypeManager::convertTo(Qor_Variant::VariantType target,
                                                   const Qor_Variant* source, bool* ok) const {
    if (!source) {
        if (ok) *ok = false;
        return Qor_Variant();
    }
    // Asking for the named type itself returns a copy, before any unwrapping.
    if (target == Qor_Variant::VT_Qor_NamedVariant) return Qor_Variant(*source);
    const Qor_NamedVariant* named =
        source->isValid() ? Qor_VariantStorage::pointed<Qor_NamedVariant>(source->getStoredData())
                          : nullptr;
    if (!named) {
        if (ok) *ok = false;
        return Qor_Variant();
    }
    return named->toVariant(target, ok);
}
