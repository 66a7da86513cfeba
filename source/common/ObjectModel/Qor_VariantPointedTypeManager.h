#pragma once

#include <new>

#include "ObjectModel/Qor_VariantStorage.h"
#include "ObjectModel/Qor_VariantTypeManager.h"

// Manager of a type held as a heap copy that the variant owns.
template <typename T>
class Qor_VariantPointedTypeManager : public Qor_VariantTypeManager {
public:
    explicit Qor_VariantPointedTypeManager(Qor_Variant::VariantType type)
        : Qor_Object("Qor_VariantPointedTypeManager"), Qor_VariantTypeManager(type) {
        addTextConverters<&Qor_VariantPointedTypeToString<T>>();
    }

    // The source is the address of a word holding a pointer to the value.
    bool toStorage(const void* source, uint64_t* target) const override {
        if (!target) return false;
        *target = 0;
        const T* value = source ? Qor_VariantStorage::pointed<T>(source) : nullptr;
        if (!value) return false;
        T* copy = nullptr;
        try {
            copy = new (std::nothrow) T(*value);
        } catch (...) {
            // The copy's own members could not be allocated.
            copy = nullptr;
        }
        *target = Qor_VariantStorage::wordOf(copy);
        return copy != nullptr;
    }
    void deleteStorage(uint64_t* storage) const override {
        if (!storage) return;
        delete Qor_VariantStorage::pointed<T>(storage);
        *storage = 0;
    }
    bool equal(const uint64_t* a, const uint64_t* b) const override {
        const T* left = Qor_VariantStorage::pointed<T>(a);
        const T* right = Qor_VariantStorage::pointed<T>(b);
        if (!left || !right) return left == right;
        return *left == *right;
    }
    bool notequal(const uint64_t* a, const uint64_t* b) const override {
        const T* left = Qor_VariantStorage::pointed<T>(a);
        const T* right = Qor_VariantStorage::pointed<T>(b);
        if (!left || !right) return left != right;
        return *left != *right;
    }
};
