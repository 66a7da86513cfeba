#include "ObjectModel/Qor_VariantTypeManager.h"

Qor_VariantTypeManager::Qor_VariantTypeManager(Qor_Variant::VariantType managedType)
    : Qor_Object("Qor_VariantTypeManager"), _managedType(managedType) {}

Qor_VariantTypeManager::~Qor_VariantTypeManager() = default;

void Qor_VariantTypeManager::addVariantConverter(Qor_Variant::VariantType target,
                                                 Converter converter) {
    _converters[target] = converter;
}

Qor_VariantTypeManager::Converter Qor_VariantTypeManager::getConverters(
    Qor_Variant::VariantType target) const {
    const auto found = _converters.find(target);
    return found == _converters.end() ? nullptr : found->second;
}

Qor_Variant Qor_VariantTypeManager::convertTo(Qor_Variant::VariantType target,
                                              const Qor_Variant* source, bool* ok) const {
    if (!source) {
        if (ok) *ok = false;
        return Qor_Variant();
    }
    if (target == _managedType) return Qor_Variant(*source);
    const Converter converter = getConverters(target);
    // A source without a value (its copy could not be allocated) has nothing
    // for a converter to read.
    if (!converter || !source->isValid()) {
        if (ok) *ok = false;
        return Qor_Variant();
    }
    return converter(source, ok);
}
