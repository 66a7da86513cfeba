#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "ObjectModel/Qor_Variant.h"
#include "ObjectModel/Qor_VariantConverters.h"
#include "Runtime/Qor_Object.h"

// Everything a variant does that depends on its type. One manager per type;
// a manager never changes after its constructor, so it needs no lock.
class Qor_VariantTypeManager : public virtual Qor_Object {
public:
    // Makes a new variant from the source; sets *ok when ok is given.
    using Converter = Qor_Variant (*)(const Qor_Variant* source, bool* ok);

    explicit Qor_VariantTypeManager(Qor_Variant::VariantType managedType);
    ~Qor_VariantTypeManager() override;

    virtual Qor_Variant::VariantType getManagedType() const { return _managedType; }
    virtual void addVariantConverter(Qor_Variant::VariantType target, Converter converter);
    virtual Qor_Variant convertTo(Qor_Variant::VariantType target, const Qor_Variant* source,
                                  bool* ok) const;
    // Copies the value at source into the storage word; false when it cannot.
    virtual bool toStorage(const void* source, uint64_t* target) const = 0;
    virtual void deleteStorage(uint64_t* storage) const = 0;
    virtual bool equal(const uint64_t* a, const uint64_t* b) const = 0;
    virtual bool notequal(const uint64_t* a, const uint64_t* b) const = 0;

    Converter getConverters(Qor_Variant::VariantType target) const;

protected:
    // The narrow-text converter and its wide twin.
    template <Converter ToString>
    void addTextConverters() {
        addVariantConverter(Qor_Variant::VT_Qor_String, ToString);
        addVariantConverter(Qor_Variant::VT_Qor_WString, &Qor_VariantToWString<ToString>);
    }

private:
    std::map<Qor_Variant::VariantType, Converter> _converters;
    Qor_Variant::VariantType _managedType;
};
