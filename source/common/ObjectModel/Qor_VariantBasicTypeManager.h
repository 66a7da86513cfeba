#pragma once

#include "ObjectModel/Qor_VariantStorage.h"
#include "ObjectModel/Qor_VariantTypeManager.h"

// Manager of a type held inline in the storage word (bool and the integers).
template <typename T>
class Qor_VariantBasicTypeManager : public Qor_VariantTypeManager {
public:
    explicit Qor_VariantBasicTypeManager(Qor_Variant::VariantType type)
        : Qor_Object("Qor_VariantBasicTypeManager"), Qor_VariantTypeManager(type) {
        addTextConverters<&BasicVariantToString<T>>();
        addVariantConverter(Qor_Variant::VT_INTEGER, &BasicVariantTo<int>);
        addVariantConverter(Qor_Variant::VT_UINT32, &BasicVariantTo<unsigned int>);
        addVariantConverter(Qor_Variant::VT_UINT64, &BasicVariantTo<unsigned long long>);
    }

    bool toStorage(const void* source, uint64_t* target) const override {
        if (!source || !target) return false;
        *target = Qor_VariantStorage::toWord(Qor_VariantStorage::inlineValue<T>(source));
        return true;
    }
    void deleteStorage(uint64_t*) const override {}
    bool equal(const uint64_t* a, const uint64_t* b) const override {
        return Qor_VariantStorage::inlineValue<T>(a) == Qor_VariantStorage::inlineValue<T>(b);
    }
    bool notequal(const uint64_t* a, const uint64_t* b) const override { return !equal(a, b); }
};
