#pragma once

#include <limits>
#include <string>
#include <vector>

#include "ObjectModel/Qor_Variant.h"
#include "ObjectModel/Qor_VariantStorage.h"
#include "Runtime/Qor_StringOf.h"
#include "Runtime/Qor_StringTo.h"
#include "Runtime/Qor_Types.h"

class Qor_HostAddress;
class Qor_NamedVariant;
class Qor_WString;

// The converters the managers register. Each takes a valid source of the
// manager's type and sets *ok when ok is given.

// Text forms of the heap-held types.
std::string Qor_VariantText(const double& value);
std::string Qor_VariantText(const std::string& value);
std::string Qor_VariantText(const Qor_WString& value);
std::string Qor_VariantText(const std::vector<unsigned char>& value);
std::string Qor_VariantText(const Qor_NamedVariant& value);
std::string Qor_VariantText(const Qor_HostAddress& value);
std::string Qor_VariantText(const Qor_DayMonth& value);
std::string Qor_VariantText(const Qor_DoWoM& value);
std::string Qor_VariantText(const Qor_RgbColor8& value);
// A narrow text widened byte by byte into a wide-text variant.
Qor_Variant Qor_VariantWiden(const std::string& text);

inline void Qor_VariantSetOk(bool* ok, bool value) {
    if (ok) *ok = value;
}

template <typename T>
Qor_Variant BasicVariantToString(const Qor_Variant* source, bool* ok) {
    const T value = Qor_VariantStorage::inlineValue<T>(source->getStoredData());
    Qor_VariantSetOk(ok, true);
    if constexpr (std::is_same_v<T, bool>) {
        return Qor_Variant(std::string(value ? "true" : "false"));
    } else if constexpr (std::is_same_v<T, unsigned char>) {
        // One character whose code is the value, not its digits.
        return Qor_Variant(std::string(1, static_cast<char>(value)));
    } else {
        std::string text;
        Qor_StringOf(value, text);
        return Qor_Variant(text);
    }
}

// The whole storage word as an unsigned number, refused above the target's limit.
template <typename Dst>
Qor_Variant BasicVariantTo(const Qor_Variant* source, bool* ok) {
    const uint64_t word = *source->getStoredData();
    if (word > static_cast<uint64_t>(std::numeric_limits<Dst>::max())) {
        Qor_VariantSetOk(ok, false);
        return Qor_Variant(Dst(0));
    }
    Qor_VariantSetOk(ok, true);
    return Qor_Variant(static_cast<Dst>(word));
}

template <typename T>
Qor_Variant Qor_VariantPointedTypeToString(const Qor_Variant* source, bool* ok) {
    Qor_VariantSetOk(ok, true);
    return Qor_Variant(Qor_VariantText(*Qor_VariantStorage::pointed<T>(source->getStoredData())));
}

// One formatted extraction; ok tells whether it succeeded, the value is what it stored.
template <typename T>
Qor_Variant Qor_VariantStringTo(const Qor_Variant* source, bool* ok) {
    T value{};
    Qor_VariantSetOk(
        ok, Qor_StringTo(*Qor_VariantStorage::pointed<std::string>(source->getStoredData()), value,
                         std::dec));
    return Qor_Variant(value);
}

// The wide twin of a converter to narrow text.
template <Qor_Variant (*ToString)(const Qor_Variant*, bool*)>
Qor_Variant Qor_VariantToWString(const Qor_Variant* source, bool* ok) {
    const Qor_Variant text = ToString(source, ok);
    if (!text.isValid()) {
        Qor_VariantSetOk(ok, false);
        return Qor_Variant();
    }
    return Qor_VariantWiden(*Qor_VariantStorage::pointed<std::string>(text.getStoredData()));
}

Qor_Variant Qor_VariantBoolToRgbColor8(const Qor_Variant* source, bool* ok);
Qor_Variant Qor_VariantUint32ToRgbColor8(const Qor_Variant* source, bool* ok);
Qor_Variant Qor_VariantRgbColor8ToUint32(const Qor_Variant* source, bool* ok);
Qor_Variant Qor_VariantRgbColor8ToBool(const Qor_Variant* source, bool* ok);
Qor_Variant Qor_VariantHostAddressToUint32(const Qor_Variant* source, bool* ok);
