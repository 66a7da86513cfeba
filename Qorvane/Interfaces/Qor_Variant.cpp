#include "Qorvane/Interfaces/Qor_Variant.h"

#include "Qorvane/Interfaces/Qor_CHandle.h"
#include "Qorvane/Interfaces/Qor_NamedVariant.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

Qor_Variant::VariantType Qor_Variant::typeFromRaw(int32_t raw) {
    if (raw < static_cast<int32_t>(VariantType::VT_NOTSET) ||
        raw > static_cast<int32_t>(VariantType::VT_USER))
        return VariantType::VT_NOTSET;
    return static_cast<VariantType>(raw);
}

Qor_Variant::Qor_Variant(bool value) : handle(Qor_Variant_QorVariantBool(value ? 1 : 0)) {}

Qor_Variant::Qor_Variant(int32_t value) : handle(Qor_Variant_QorVariantInt(value)) {}

Qor_Variant::Qor_Variant(const std::string& text)
    : handle(Qor_Variant_QorVariantString(text.c_str())) {}

Qor_Variant::Qor_Variant(const std::string& text, bool isWString)
    : handle(isWString ? Qor_Variant_QorVariantWString(text.c_str())
                       : Qor_Variant_QorVariantString(text.c_str())) {}

Qor_Variant::~Qor_Variant() { Qor_CHandle::release(handle); }

std::string Qor_Variant::toString() const {
    return Qor_Text::takeBuffer(Qor_Variant_toString(handle));
}

bool Qor_Variant::toBool() const { return Qor_Variant_toBool(handle) != 0; }

int32_t Qor_Variant::toInt() const { return Qor_Variant_toInt(handle); }

std::shared_ptr<Qor_NamedVariant> Qor_Variant::toQorStringVariant() const {
    return std::make_shared<Qor_NamedVariant>(
        Qor_NamedVariant::NewHandle{Qor_Variant_toQorStringVariant(handle)});
}

}  // namespace Qorvane
