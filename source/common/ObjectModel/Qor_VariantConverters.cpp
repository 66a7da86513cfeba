#include "ObjectModel/Qor_VariantConverters.h"

#include <sstream>

#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_CodedDay.h"
#include "ObjectModel/Qor_NamedVariant.h"
#include "Runtime/Qor_String.h"
#include "Runtime/Qor_WString.h"

std::string Qor_VariantText(const double& value) {
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

std::string Qor_VariantText(const std::string& value) { return value; }

std::string Qor_VariantText(const Qor_WString& value) { return value.toString(); }

std::string Qor_VariantText(const std::vector<unsigned char>& value) {
    return Qor_String_HexOf(value, Qor_String());
}

std::string Qor_VariantText(const Qor_NamedVariant& value) { return value.toString(); }

std::string Qor_VariantText(const Qor_HostAddress& value) { return value.toString(); }

std::string Qor_VariantText(const Qor_DayMonth& value) {
    return std::to_string(value.day) + "/" + std::to_string(value.month);
}

std::string Qor_VariantText(const Qor_DoWoM& value) {
    // The weekday names of the coded days; the other two bytes are written as characters.
    const char* day = value.dayOfWeek <= 6 ? Qor_CodedDay::DaysString[32 + value.dayOfWeek] : "";
    return std::string(day) + "/" + static_cast<char>(value.weekOfMonth) + " week /" +
           static_cast<char>(value.month);
}

std::string Qor_VariantText(const Qor_RgbColor8& value) {
    return "Red = " + std::to_string(value.red) + " / Green = " + std::to_string(value.green) +
           " / Blue = " + std::to_string(value.blue);
}

Qor_Variant Qor_VariantWiden(const std::string& text) {
    Qor_WString wide;
    wide.fromString(text);
    return Qor_Variant(wide);
}

Qor_Variant Qor_VariantBoolToRgbColor8(const Qor_Variant* source, bool* ok) {
    Qor_VariantSetOk(ok, true);
    return *source->getStoredData() ? Qor_Variant(Qor_RgbColor8(255, 255, 255))
                                    : Qor_Variant(Qor_RgbColor8());
}

Qor_Variant Qor_VariantUint32ToRgbColor8(const Qor_Variant* source, bool* ok) {
    Qor_VariantSetOk(ok, true);
    return Qor_Variant(
        Qor_RgbColor8(Qor_VariantStorage::inlineValue<uint32_t>(source->getStoredData())));
}

Qor_Variant Qor_VariantRgbColor8ToUint32(const Qor_Variant* source, bool* ok) {
    Qor_VariantSetOk(ok, true);
    return Qor_Variant(static_cast<unsigned int>(
        Qor_VariantStorage::pointed<Qor_RgbColor8>(source->getStoredData())->toUint32()));
}

Qor_Variant Qor_VariantRgbColor8ToBool(const Qor_Variant* source, bool* ok) {
    Qor_VariantSetOk(ok, true);
    return Qor_Variant(*Qor_VariantStorage::pointed<Qor_RgbColor8>(source->getStoredData()) !=
                       Qor_RgbColor8());
}

Qor_Variant Qor_VariantHostAddressToUint32(const Qor_Variant* source, bool* ok) {
    const Qor_HostAddress* address =
        Qor_VariantStorage::pointed<Qor_HostAddress>(source->getStoredData());
    if (!address->isIpv4()) {
        Qor_VariantSetOk(ok, false);
        return Qor_Variant(0u);
    }
    Qor_VariantSetOk(ok, true);
    return Qor_Variant(static_cast<unsigned int>(address->toIPv4Address()));
}
