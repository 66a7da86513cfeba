#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Qorvane {

class Qor_NamedVariant;

// A typed value held by the library for this object: handed back when released.
class Qor_Variant {
public:
    enum class VariantType : int32_t {
        VT_NOTSET = -1,
        VT_BOOL = 0,
        VT_INTEGER = 1,
        VT_DOUBLE = 2,
        VT_UINT32 = 3,
        VT_UINT8 = 4,
        VT_UINT16 = 5,
        VT_UINT64 = 6,
        VT_Qor_String = 7,
        VT_Qor_DaysMonth = 8,
        VT_Qor_DoWoM = 9,
        VT_Qor_NamedVariant = 10,
        VT_Qor_ByteArray = 11,
        VT_Qor_WString = 12,
        VT_USER = 13,
    };
    // The library's type number as a case; a number without one is VT_NOTSET.
    static VariantType typeFromRaw(int32_t raw);

    // Adopts a handle the library made for the caller.
    struct NewHandle {
        uint64_t handle;
    };

    Qor_Variant() = default;  // handle 0: no value
    explicit Qor_Variant(NewHandle adopted) : handle(adopted.handle) {}
    explicit Qor_Variant(bool value);
    // Passed on as the library's 32-bit integer, negative values included.
    explicit Qor_Variant(int32_t value);
    explicit Qor_Variant(const std::string& text);
    // Without it a literal would pick the Boolean form.
    explicit Qor_Variant(const char* text) : Qor_Variant(std::string(text ? text : "")) {}
    Qor_Variant(const std::string& text, bool isWString);
    ~Qor_Variant();
    Qor_Variant(const Qor_Variant&) = delete;
    Qor_Variant& operator=(const Qor_Variant&) = delete;

    std::string toString() const;
    bool toBool() const;
    int32_t toInt() const;
    std::shared_ptr<Qor_NamedVariant> toQorStringVariant() const;
    uint64_t getHandle() const { return handle; }

private:
    uint64_t handle = 0;
};

}  // namespace Qorvane
