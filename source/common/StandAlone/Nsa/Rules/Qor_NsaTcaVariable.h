#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Qor_Uint24_t.h"

// One 24-bit rule parameter that names a scene, a zone, an amount or a level:
// a constant, or one of the device's run-time quantities (kinds 2 to 15, which
// the library carries through without interpreting them).
class Qor_NsaTcaVariable {
public:
    static constexpr uint32_t MaxConstant = 0xFFFFF;

    // Unset: kind 0, value 0, raw form 0.
    Qor_NsaTcaVariable() = default;
    // A constant. Above MaxConstant the number is refused as a constant word
    // (error 23); it is kept so that lookups and checks see it, not a smaller one.
    explicit Qor_NsaTcaVariable(uint32_t constant);
    Qor_NsaTcaVariable(const Qor_NsaTcaVariable& other) = default;
    Qor_NsaTcaVariable& operator=(const Qor_NsaTcaVariable& other) = default;
    virtual ~Qor_NsaTcaVariable() = default;

    // (kind << 20) | value. A constant above MaxConstant has no raw form: error 23
    // and the largest constant instead of a wrapped, different one.
    Qor_Uint24_t toRaw() const;
    void fromRaw(Qor_Uint24_t raw);
    // The variable of a decimal XML text read as atoi reads it, low 24 bits raw.
    static Qor_NsaTcaVariable fromXmlText(const std::string& text);
    std::string toXmlText() const;

    bool isConstant() const { return _kind == 1; }
    // Whether the word can be encoded as it is.
    bool isEncodable() const { return !isConstant() || _value <= MaxConstant; }
    uint32_t getKind() const { return _kind; }
    // The stored value, unchecked.
    uint32_t getValue() const { return _value; }
    // The stored value; error 24 when the variable is not a constant.
    uint32_t toUint32() const;

    bool operator==(const Qor_NsaTcaVariable& other) const {
        return _kind == other._kind && _value == other._value;
    }

private:
    uint32_t _kind = 0;
    uint32_t _value = 0;
};
