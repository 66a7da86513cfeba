/*
 * Builds, copies and compares variants that carry a name, leaving the value half of each operation
 * to the Qor_Variant base and handling the name itself.
 */
#include "ObjectModel/Qor_NamedVariant.h"

Qor_NamedVariant::Qor_NamedVariant() : Qor_Object("Qor_NamedVariant") {}

Qor_NamedVariant::Qor_NamedVariant(const Qor_WString& name, const Qor_Variant& value)
    : Qor_Object("Qor_NamedVariant"), Qor_Variant(value), _name(name) {}

// The cast picks the variant copy, not the constructor that would hold the
// named variant as a value.
Qor_NamedVariant::Qor_NamedVariant(const Qor_NamedVariant& other)
    : Qor_Object("Qor_NamedVariant"),
      Qor_Variant(static_cast<const Qor_Variant&>(other)),
      _name(other._name) {}

Qor_NamedVariant& Qor_NamedVariant::operator=(const Qor_NamedVariant& other) {
    if (this != &other) {
        Qor_Variant::operator=(static_cast<const Qor_Variant&>(other));
        _name = other._name;
    }
    return *this;
}

Qor_NamedVariant::~Qor_NamedVariant() = default;

bool Qor_NamedVariant::operator==(const Qor_NamedVariant& other) const {
    // The names are compared as std::wstring and come first, so a differing name settles the
    // result without comparing the values.
    return static_cast<const std::wstring&>(_name) ==
               static_cast<const std::wstring&>(other._name) &&
           Qor_Variant::operator==(other);
}

bool Qor_NamedVariant::operator!=(const Qor_NamedVariant& other) const {
    // One difference is enough: the values are compared only when the names match.
    return static_cast<const std::wstring&>(_name) !=
               static_cast<const std::wstring&>(other._name) ||
           Qor_Variant::operator!=(other);
}
