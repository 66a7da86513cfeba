#pragma once

#include "ObjectModel/Qor_Variant.h"
#include "Runtime/Qor_WString.h"

// A variant with a wide-text name; the variant part is the named value.
class Qor_NamedVariant : public Qor_Variant {
public:
    Qor_NamedVariant();
    Qor_NamedVariant(const Qor_WString& name, const Qor_Variant& value);
    Qor_NamedVariant(const Qor_NamedVariant& other);
    Qor_NamedVariant& operator=(const Qor_NamedVariant& other);
    ~Qor_NamedVariant() override;

    Qor_WString getName() const { return _name; }

    // Equal when both the names and the values are.
    bool operator==(const Qor_NamedVariant& other) const;
    bool operator!=(const Qor_NamedVariant& other) const;

private:
    Qor_WString _name;
};
