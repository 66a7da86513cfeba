// Settings interfaces, their setting items and the typed values that cross with them.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <string>

#include "Interfaces/Qor_OrbSettingsInterface.h"
#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/Qor_OrbConfigurationHeader.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "Runtime/Qor_WString.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"

namespace {

// The caller's copy of a value, made a temporary the caller releases.
uint64_t temporary(Qor_Variant* value) {
    return Qor_CWrapper::madeHandleFor(std::unique_ptr<Qor_Variant>(value));
}

// Items die with their device: the table forgets their handles then.
uint64_t itemHandle(Qor_OrbSettingsInterface& settings, Qor_SettingItem* item) {
    return Qor_CWrapper::ownedHandleFor(item, dynamic_cast<Qor_Device*>(&settings));
}

void wipe(std::string& secret) {
    if (!secret.empty()) explicit_bzero(secret.data(), secret.size());
}

bool refuse(Qor_ErrorCode code, uint32_t line) {
    Qor_CWrapper::raise(code, std::string(), line);
    return false;
}

// The item's own device decides, as its settings file does: models keep secrets under ids
// of their own.
bool isSecret(const Qor_SettingItem& item) {
    const auto* owner = dynamic_cast<const Qor_OrbSettingsInterface*>(item.getChanger());
    return owner ? owner->isSecretSetting(item.getID())
                 : Qor_OrbSettingsInterface::isSecretSettingUid(item.getID());
}

// A number as the variant's own type gives it (not every type converts to double).
bool numberOf(const Qor_Variant& value, double& number) {
    bool ok = false;
    switch (value.getInternalType()) {
        case Qor_Variant::VT_INTEGER:
            number = value.toInt(&ok);
            return ok;
        case Qor_Variant::VT_UINT8:
        case Qor_Variant::VT_UINT16:
        case Qor_Variant::VT_UINT32:
        case Qor_Variant::VT_UINT64:
            number = static_cast<double>(value.toUint64(&ok));
            return ok;
        case Qor_Variant::VT_DOUBLE:
        case Qor_Variant::VT_Qor_String:
            number = value.toDouble(&ok);
            return ok;
        default:
            return false;
    }
}

// Whether the item's type can hold the value: by conversion, or for the number types by
// its numeric value within the type's bounds (the devices read numbers as numbers).
bool fitsItemType(const Qor_SettingItem& item, const Qor_Variant& value) {
    const Qor_Variant::VariantType type = item.getPropertyType();
    if (value.getInternalType() == type) return true;
    double low = 0, high = 0;
    switch (type) {
        case Qor_Variant::VT_INTEGER:
            low = INT32_MIN, high = INT32_MAX;
            break;
        case Qor_Variant::VT_UINT8:
            high = UINT8_MAX;
            break;
        case Qor_Variant::VT_UINT16:
            high = UINT16_MAX;
            break;
        case Qor_Variant::VT_UINT32:
            high = UINT32_MAX;
            break;
        case Qor_Variant::VT_UINT64:
            high = 18446744073709551615.0;
            break;
        case Qor_Variant::VT_DOUBLE:
            low = -HUGE_VAL, high = HUGE_VAL;
            break;
        default: {
            bool ok = false;
            value.toVariant(type, &ok);
            return ok;
        }
    }
    double number = 0;
    return numberOf(value, number) && number >= low && number <= high;
}

// The value in the item's own type, so that an unchanged value compares equal and is
// neither written nor told; values the item checks by other means stay as given.
Qor_Variant asItemType(const Qor_SettingItem& item, const Qor_Variant& value) {
    const Qor_Variant::VariantType type = item.getPropertyType();
    if (value.getInternalType() == type) return value;
    double number = 0;
    const bool numeric = numberOf(value, number);
    switch (type) {
        case Qor_Variant::VT_INTEGER:
            if (numeric) return Qor_Variant(static_cast<int>(number));
            break;
        case Qor_Variant::VT_UINT8:
            if (numeric) return Qor_Variant(static_cast<unsigned char>(number));
            break;
        case Qor_Variant::VT_UINT16:
            if (numeric) return Qor_Variant(static_cast<unsigned short>(number));
            break;
        case Qor_Variant::VT_UINT32:
            if (numeric) return Qor_Variant(static_cast<unsigned int>(number));
            break;
        case Qor_Variant::VT_DOUBLE:
            if (numeric) return Qor_Variant(number);
            break;
        default:
            break;
    }
    bool ok = false;
    Qor_Variant converted = value.toVariant(type, &ok);
    return ok ? converted : value;
}

// Named values match by their value part, so a caller may give the number alone.
bool matchesAllowed(const Qor_Variant& allowed, const Qor_Variant& value) {
    if (allowed == value) return true;
    bool ok = false;
    if (allowed.getInternalType() == Qor_Variant::VT_Qor_NamedVariant) {
        const Qor_NamedVariant named = allowed.to_Qor_StringVariant(&ok);
        const Qor_Variant& part = named;
        if (!ok) return false;
        if (part == value) return true;
        const Qor_Variant converted = value.toVariant(part.getInternalType(), &ok);
        return ok && converted == part;
    }
    const Qor_Variant converted = value.toVariant(allowed.getInternalType(), &ok);
    return ok && converted == allowed;
}

bool inRange(const Qor_SettingItem& item, const Qor_Variant& value) {
    double number = 0, minimum = 0, maximum = 0;
    if (!numberOf(value, number)) return false;
    const bool okMin = numberOf(item.getMinValue(), minimum);
    const bool okMax = numberOf(item.getMaxValue(), maximum);
    return (!okMin || number >= minimum) && (!okMax || number <= maximum);
}

// A value the item cannot hold is refused (67), a disabled item too (24).
bool acceptable(const Qor_SettingItem& item, const Qor_Variant& value) {
    if (!item.isEnabled()) return refuse(Qor_Error_UsageError, __LINE__);
    const bool namedItem = item.getPropertyType() == Qor_Variant::VT_Qor_NamedVariant;
    if (!namedItem && !fitsItemType(item, value))
        return refuse(Qor_Error_MVTR_InvalidArgument, __LINE__);
    if (item.isAllowedValue()) {
        bool found = false;
        for (const Qor_Variant& allowed : item.getAllowedValues())
            if (matchesAllowed(allowed, value)) found = true;
        if (!found) return refuse(Qor_Error_MVTR_InvalidArgument, __LINE__);
    }
    if (item.isInRange() && !inRange(item, value))
        return refuse(Qor_Error_MVTR_InvalidArgument, __LINE__);
    return true;
}

Qor_OrbDevice* orbDevice(Qor_OrbSettingsInterface& settings) {
    auto* device = dynamic_cast<Qor_OrbDevice*>(&settings);
    if (!device) refuse(Qor_Error_Qor_NotSupported, __LINE__);
    return device;
}

}  // namespace

extern "C" {

char* Qor_OrbSettingsInterface_getInterfaceName(uint64_t handle) {
    QOR_CW_INTERFACE(settings, Qor_OrbSettingsInterface, handle, nullptr)
    return Qor_CWrapper::newText(settings->getInterfaceName());
}

char* Qor_OrbSettingsInterface_getName(uint64_t handle) {
    QOR_CW_INTERFACE(settings, Qor_OrbSettingsInterface, handle, nullptr)
    return Qor_CWrapper::newText(settings->getName());
}

void Qor_OrbSettingsInterface_setName(uint64_t handle, const char* name) {
    QOR_CW_INTERFACE(settings, Qor_OrbSettingsInterface, handle)
    QOR_CW_POINTER(name)
    settings->setName(name);
}

// Goes to its caller only: the copy in between is wiped, the buffer on release.
char* Qor_OrbSettingsInterface_getPassword(uint64_t handle) {
    QOR_CW_INTERFACE(settings, Qor_OrbSettingsInterface, handle, nullptr)
    std::string password = settings->getPassword();
    char* text = Qor_CWrapper::newText(password);
    wipe(password);
    return text;
}

void Qor_OrbSettingsInterface_setPassword(uint64_t handle, const char* password) {
    QOR_CW_INTERFACE(settings, Qor_OrbSettingsInterface, handle)
    QOR_CW_POINTER(password)
    std::string copy = password;
    settings->setPassword(copy);
    wipe(copy);
}

uint8_t Qor_OrbSettingsInterface_storeSettings(uint64_t handle) {
    QOR_CW_INTERFACE(settings, Qor_OrbSettingsInterface, handle, 0)
    return settings->storeSettings(false) ? 1 : 0;
}

uint8_t Qor_OrbSettingsInterface_reloadSettings(uint64_t handle) {
    QOR_CW_INTERFACE(settings, Qor_OrbSettingsInterface, handle, 0)
    return settings->reloadSettings() ? 1 : 0;
}

uint32_t Qor_OrbSettingsInterface_getSettingsCount(uint64_t handle) {
    QOR_CW_INTERFACE(settings, Qor_OrbSettingsInterface, handle, 0)
    return settings->getSettingsCount();
}

uint64_t Qor_OrbSettingsInterface_getSettingItem(uint64_t handle, uint32_t index) {
    QOR_CW_INTERFACE(settings, Qor_OrbSettingsInterface, handle, QOR_NO_HANDLE)
    return itemHandle(*settings.get(), settings->getSettingItem(index));
}

uint64_t Qor_OrbSettingsInterface_getSettingItemByUID(uint64_t handle, uint32_t uid) {
    QOR_CW_INTERFACE(settings, Qor_OrbSettingsInterface, handle, QOR_NO_HANDLE)
    return itemHandle(*settings.get(), settings->getSettingItemByUID(uid));
}

uint64_t Qor_OrbSettingsInterface_getSettingItemByName(uint64_t handle, const char* name) {
    QOR_CW_INTERFACE(settings, Qor_OrbSettingsInterface, handle, QOR_NO_HANDLE)
    QOR_CW_POINTER(name, QOR_NO_HANDLE)
    return itemHandle(*settings.get(), settings->getSettingItemByName(name));
}

uint8_t Qor_OrbSettingsInterface_restoreDefaultSettings(uint64_t handle) {
    QOR_CW_INTERFACE(settings, Qor_OrbSettingsInterface, handle, 0)
    return settings->restoreDefaultSettings(false) ? 1 : 0;
}

// Only a whole record of this very device is written: its size, serial number and
// product code must be the device's (else 23, 31), nothing reaching the device.
uint8_t Qor_OrbSettingsInterface_writeRawConfig(uint64_t handle, const uint8_t* bytes,
                                                uint64_t length) {
    QOR_CW_INTERFACE(settings, Qor_OrbSettingsInterface, handle, 0)
    QOR_CW_POINTER(bytes, 0)
    Qor_OrbDevice* device = orbDevice(*settings.get());
    if (!device) return 0;
    const uint32_t size = device->getConfigurationSize();
    if (length != size || size < sizeof(Qor_OrbConfigurationHeader))
        return refuse(Qor_Error_OutOfBoundsParameter, __LINE__);
    Qor_OrbConfigurationHeader header;
    std::memcpy(&header, bytes, sizeof(header));
    if (header.serialNumber != device->getSerialNumber() ||
        header.productCode != static_cast<const Qor_OrbDevice*>(device)->getHwProductCode())
        return refuse(Qor_Error_OperationNotPermitted, __LINE__);
    return settings->writeRawConfig(bytes, size) ? 1 : 0;
}

// At most the record: the device never copies past it into the caller's memory.
uint8_t Qor_OrbSettingsInterface_readRawConfig(uint64_t handle, uint8_t* bytes, uint64_t length) {
    QOR_CW_INTERFACE(settings, Qor_OrbSettingsInterface, handle, 0)
    QOR_CW_POINTER(bytes, 0)
    Qor_OrbDevice* device = orbDevice(*settings.get());
    if (!device) return 0;
    if (length > device->getConfigurationSize())
        return refuse(Qor_Error_OutOfBoundsParameter, __LINE__);
    return settings->readRawConfig(bytes, static_cast<uint32_t>(length)) ? 1 : 0;
}

uint32_t Qor_SettingItem_getID(uint64_t handle) {
    QOR_CW_OBJECT(item, Qor_SettingItem, handle, 0)
    return item->getID();
}

char* Qor_SettingItem_getName(uint64_t handle) {
    QOR_CW_OBJECT(item, Qor_SettingItem, handle, nullptr)
    return Qor_CWrapper::newText(item->getName());
}

char* Qor_SettingItem_getCategoryName(uint64_t handle) {
    QOR_CW_OBJECT(item, Qor_SettingItem, handle, nullptr)
    return Qor_CWrapper::newText(item->getCategoryName());
}

const char* Qor_SettingItem_getHint(uint64_t handle) {
    QOR_CW_OBJECT(item, Qor_SettingItem, handle, nullptr)
    return item->getHint().c_str();
}

int32_t Qor_SettingItem_getPropertyType(uint64_t handle) {
    QOR_CW_OBJECT(item, Qor_SettingItem, handle, 0)
    return static_cast<int32_t>(item->getPropertyType());
}

uint8_t Qor_SettingItem_isEnabled(uint64_t handle) {
    QOR_CW_OBJECT(item, Qor_SettingItem, handle, 0)
    return item->isEnabled() ? 1 : 0;
}

void Qor_SettingItem_setEnabled(uint64_t handle, uint8_t enabled) {
    QOR_CW_OBJECT(item, Qor_SettingItem, handle)
    item->setEnabled(enabled != 0);
}

uint8_t Qor_SettingItem_isAllowedValue(uint64_t handle) {
    QOR_CW_OBJECT(item, Qor_SettingItem, handle, 0)
    return item->isAllowedValue() ? 1 : 0;
}

uint8_t Qor_SettingItem_isInRange(uint64_t handle) {
    QOR_CW_OBJECT(item, Qor_SettingItem, handle, 0)
    return item->isInRange() ? 1 : 0;
}

// Secret items show only the mask, as their text form does everywhere else.
uint64_t Qor_SettingItem_getValue(uint64_t handle) {
    QOR_CW_OBJECT(item, Qor_SettingItem, handle, QOR_NO_HANDLE)
    if (isSecret(*item.get()))
        return temporary(new Qor_Variant(Qor_OrbSettingsInterface::MaskedValueText));
    return temporary(new Qor_Variant(item->getValue()));
}

// The mask given back unchanged to a secret item keeps the secret.
void Qor_SettingItem_setValue(uint64_t handle, uint64_t variantHandle) {
    QOR_CW_OBJECT(item, Qor_SettingItem, handle)
    QOR_CW_OBJECT(value, Qor_Variant, variantHandle)
    if (isSecret(*item.get()) && value->getInternalType() == Qor_Variant::VT_Qor_String &&
        value->toString() == Qor_OrbSettingsInterface::MaskedValueText)
        return;
    if (!acceptable(*item.get(), *value.get())) return;
    item->setValue(asItemType(*item.get(), *value.get()), true);
}

uint64_t* Qor_SettingItem_getAllowedValue(uint64_t handle, int32_t* count) {
    QOR_CW_POINTER(count, nullptr)
    *count = 0;
    QOR_CW_OBJECT(item, Qor_SettingItem, handle, nullptr)
    const std::list<Qor_Variant> values = item->getAllowedValues();
    auto* handles = static_cast<uint64_t*>(std::malloc((values.size() + 1) * sizeof(uint64_t)));
    if (!handles) {
        refuse(Qor_Error_System_OutOfMemory, __LINE__);
        return nullptr;
    }
    int32_t n = 0;
    for (const Qor_Variant& value : values) handles[n++] = temporary(new Qor_Variant(value));
    *count = n;
    return handles;
}

// No exported function hands out a list of variants: no handle names one.
void Qor_SettingItem_setAllowedValue(uint64_t handle, uint64_t list) {
    QOR_CW_OBJECT(item, Qor_SettingItem, handle)
    static_cast<void>(list);
    Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
}

uint64_t Qor_SettingItem_getMinValue(uint64_t handle) {
    QOR_CW_OBJECT(item, Qor_SettingItem, handle, QOR_NO_HANDLE)
    return temporary(new Qor_Variant(item->getMinValue()));
}

uint64_t Qor_SettingItem_getMaxValue(uint64_t handle) {
    QOR_CW_OBJECT(item, Qor_SettingItem, handle, QOR_NO_HANDLE)
    return temporary(new Qor_Variant(item->getMaxValue()));
}

uint64_t Qor_Variant_QorVariantBool(uint8_t value) {
    return temporary(new Qor_Variant(value != 0));
}

// The signed type: a negative number reads back as itself.
uint64_t Qor_Variant_QorVariantInt(int32_t value) {
    return temporary(new Qor_Variant(static_cast<int>(value)));
}

uint64_t Qor_Variant_QorVariantString(const char* text) {
    QOR_CW_POINTER(text, QOR_NO_HANDLE)
    return temporary(new Qor_Variant(std::string(text)));
}

// One wide character per byte, whatever the bytes encode.
uint64_t Qor_Variant_QorVariantWString(const char* text) {
    QOR_CW_POINTER(text, QOR_NO_HANDLE)
    std::wstring wide;
    for (const char* c = text; *c; ++c) wide.push_back(static_cast<wchar_t>(uint8_t(*c)));
    return temporary(new Qor_Variant(Qor_WString(wide)));
}

char* Qor_Variant_toString(uint64_t handle) {
    QOR_CW_OBJECT(value, Qor_Variant, handle, nullptr)
    return Qor_CWrapper::newText(value->toString());
}

uint8_t Qor_Variant_toBool(uint64_t handle) {
    QOR_CW_OBJECT(value, Qor_Variant, handle, 0)
    return value->toBool() ? 1 : 0;
}

int32_t Qor_Variant_toInt(uint64_t handle) {
    QOR_CW_OBJECT(value, Qor_Variant, handle, 0)
    return value->toInt();
}

uint64_t Qor_Variant_toQorStringVariant(uint64_t handle) {
    QOR_CW_OBJECT(value, Qor_Variant, handle, 0)
    if (auto* named = dynamic_cast<const Qor_NamedVariant*>(value.get()))
        return temporary(new Qor_NamedVariant(*named));
    return temporary(new Qor_NamedVariant(value->to_Qor_StringVariant()));
}

char* Qor_NamedVariant_getName(uint64_t handle) {
    QOR_CW_OBJECT(named, Qor_NamedVariant, handle, nullptr)
    return Qor_CWrapper::newText(named->getName().toString());
}

}  // extern "C"
