/*
 * Packs a rule parameter's kind and value into one 24-bit word and back, with the kind in the top
 * four bits and the value in the low twenty. The XML text is that same word in decimal.
 */
#include "Qor_NsaTcaVariable.h"

#include "Qor_NsaTcaXml.h"
#include "Runtime/Qor_Object.h"

namespace {
const char* const ConstantTooLarge = "Constant must be max 1048575 (0x000FFFFF)";
}

Qor_NsaTcaVariable::Qor_NsaTcaVariable(uint32_t constant) : _kind(1), _value(constant) {
    if (constant > MaxConstant) QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, ConstantTooLarge);
}

Qor_Uint24_t Qor_NsaTcaVariable::toRaw() const {
    uint32_t value = _value & MaxConstant;
    if (!isEncodable()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, ConstantTooLarge);
        value = MaxConstant;
    }
    // Kind 1 with value 5 gives 0x100005.
    return Qor_Uint24_t(((_kind & 0xF) << 20) | value);
}

void Qor_NsaTcaVariable::fromRaw(Qor_Uint24_t raw) {
    const uint32_t word = raw;
    _value = word & MaxConstant;
    _kind = word >> 20;
}

Qor_NsaTcaVariable Qor_NsaTcaVariable::fromXmlText(const std::string& text) {
    Qor_NsaTcaVariable variable;
    // "1048581" is 0x100005 and so becomes the constant 5.
    variable.fromRaw(Qor_Uint24_t(Qor_NsaTcaXml::parseDecimal(text)));
    return variable;
}

std::string Qor_NsaTcaVariable::toXmlText() const {
    return std::to_string(static_cast<uint32_t>(toRaw()));
}

uint32_t Qor_NsaTcaVariable::toUint32() const {
    if (!isConstant()) {
        QOR_SET_ERROR(Qor_Error_UsageError, "It's not a constant, please use isConstant");
    }
    return _value;
}
