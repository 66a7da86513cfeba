#include "ObjectModel/Qor_Variant.h"

#include <new>
#include <type_traits>

#include "ObjectModel/Qor_BoolVariantManager.h"
#include "ObjectModel/Qor_HostAddressVariantManager.h"
#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_NamedVariantTypeManager.h"
#include "ObjectModel/Qor_RgbColor8VariantManager.h"
#include "ObjectModel/Qor_StringVariantManager.h"
#include "ObjectModel/Qor_VariantBasicTypeManager.h"
#include "ObjectModel/Qor_VariantPointedTypeManager.h"
#include "ObjectModel/Qor_VariantStorage.h"
#include "ObjectModel/Qor_VariantUint32TypeManager.h"
#include "Runtime/Qor_RWLLocker.h"
#include "Runtime/Qor_ReadWriteLock.h"

std::map<Qor_Variant::VariantType, Qor_VariantTypeManager*>* Qor_Variant::_variantTypeManagers =
    nullptr;
int Qor_Variant::instanceCount = 0;

namespace {

void setOk(bool* ok, bool value) {
    if (ok) *ok = value;
}

template <typename T>
T valueOf(const uint64_t* storage) {
    if constexpr (Qor_VariantStorage::isInline<T>)
        return Qor_VariantStorage::inlineValue<T>(storage);
    else
        return *Qor_VariantStorage::pointed<T>(storage);
}

template <typename Manager>
Manager* makeManager(Qor_Variant::VariantType type) {
    if constexpr (std::is_constructible_v<Manager, Qor_Variant::VariantType>)
        return new (std::nothrow) Manager(type);
    else
        return new (std::nothrow) Manager();
}

// Keeps the registry alive from load to unload, whatever variants come and go.
const Qor_Variant _libraryVariant;

}  // namespace

Qor_ReadWriteLock& Qor_Variant::_variantTypeManagersRwl() {
    static Qor_ReadWriteLock* lock = new Qor_ReadWriteLock();
    return *lock;
}

void Qor_Variant::staticVariantInit() {
    Qor_RWLLocker locker(_variantTypeManagersRwl(), Qor_ReadWriteLock::Write);
    if (instanceCount == 0)
        _variantTypeManagers = new (std::nothrow) std::map<VariantType, Qor_VariantTypeManager*>();
    ++instanceCount;
}

void Qor_Variant::staticVariantDeInit() {
    Qor_RWLLocker locker(_variantTypeManagersRwl(), Qor_ReadWriteLock::Write);
    if (--instanceCount > 0 || !_variantTypeManagers) return;
    for (auto& entry : *_variantTypeManagers) delete entry.second;
    delete _variantTypeManagers;
    _variantTypeManagers = nullptr;
}

template <typename Manager>
void Qor_Variant::recordType(VariantType type) {
    Qor_RWLLocker locker(_variantTypeManagersRwl(), Qor_ReadWriteLock::Write);
    if (!_variantTypeManagers || _variantTypeManagers->count(type)) return;
    if (Manager* manager = makeManager<Manager>(type)) (*_variantTypeManagers)[type] = manager;
}

const Qor_VariantTypeManager* Qor_Variant::_VariantTypeManager(VariantType type) {
    Qor_RWLLocker locker(&_variantTypeManagersRwl());
    if (!_variantTypeManagers) return nullptr;
    const auto found = _variantTypeManagers->find(type);
    return found == _variantTypeManagers->end() ? nullptr : found->second;
}

int Qor_Variant::getInstanceCount() {
    Qor_RWLLocker locker(&_variantTypeManagersRwl());
    return instanceCount;
}

size_t Qor_Variant::getRecordedManagerCount() {
    Qor_RWLLocker locker(&_variantTypeManagersRwl());
    return _variantTypeManagers ? _variantTypeManagers->size() : 0;
}

template <typename Manager, typename T>
void Qor_Variant::pBuild(VariantType type, const T& value) {
    recordType<Manager>(type);
    _type = type;
    const Qor_VariantTypeManager* manager = _VariantTypeManager(type);
    if (!manager) return;
    if constexpr (Qor_VariantStorage::isInline<T>) {
        _valid = manager->toStorage(&value, &_storage);
    } else {
        const T* pointer = &value;
        _valid = manager->toStorage(&pointer, &_storage);
    }
}

Qor_Variant::Qor_Variant() : Qor_Object("Qor_Variant") { staticVariantInit(); }

Qor_Variant::Qor_Variant(bool value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_BoolVariantManager>(VT_BOOL, value);
}

Qor_Variant::Qor_Variant(int value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_VariantBasicTypeManager<int>>(VT_INTEGER, value);
}

Qor_Variant::Qor_Variant(unsigned int value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_VariantUint32TypeManager>(VT_UINT32, value);
}

Qor_Variant::Qor_Variant(unsigned char value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_VariantBasicTypeManager<unsigned char>>(VT_UINT8, value);
}

Qor_Variant::Qor_Variant(unsigned short value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_VariantBasicTypeManager<unsigned short>>(VT_UINT16, value);
}

Qor_Variant::Qor_Variant(const unsigned long long& value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_VariantBasicTypeManager<unsigned long long>>(VT_UINT64, value);
}

Qor_Variant::Qor_Variant(const double& value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_VariantPointedTypeManager<double>>(VT_DOUBLE, value);
}

Qor_Variant::Qor_Variant(const std::string& value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_StringVariantManager>(VT_Qor_String, value);
}

Qor_Variant::Qor_Variant(const char* value) : Qor_Variant(std::string(value ? value : "")) {}

Qor_Variant::Qor_Variant(const Qor_DayMonth& value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_VariantPointedTypeManager<Qor_DayMonth>>(VT_Qor_DaysMonth, value);
}

Qor_Variant::Qor_Variant(const Qor_DoWoM& value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_VariantPointedTypeManager<Qor_DoWoM>>(VT_Qor_DoWoM, value);
}

Qor_Variant::Qor_Variant(const Qor_NamedVariant& value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_NamedVariantTypeManager>(VT_Qor_NamedVariant, value);
}

Qor_Variant::Qor_Variant(const std::vector<unsigned char>& value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_VariantPointedTypeManager<std::vector<unsigned char>>>(VT_Qor_ByteArray, value);
}

Qor_Variant::Qor_Variant(const Qor_WString& value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_VariantPointedTypeManager<Qor_WString>>(VT_Qor_WString, value);
}

Qor_Variant::Qor_Variant(const Qor_HostAddress& value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_HostAddressVariantManager>(VT_Qor_HostAddress, value);
}

Qor_Variant::Qor_Variant(const Qor_RgbColor8& value) : Qor_Object("Qor_Variant") {
    staticVariantInit();
    pBuild<Qor_RgbColor8VariantManager>(VT_Qor_RgbColor8, value);
}

Qor_Variant::Qor_Variant(VariantType type, void* data) : Qor_Object("Qor_Variant"), _type(type) {
    staticVariantInit();
    if (const Qor_VariantTypeManager* manager = _VariantTypeManager(type))
        _valid = manager->toStorage(data, &_storage);
}

Qor_Variant::Qor_Variant(const Qor_Variant& other) : Qor_Object("Qor_Variant"), Qor_ApiObject() {
    staticVariantInit();
    pCopyFrom(other);
}

Qor_Variant::~Qor_Variant() {
    if (const Qor_VariantTypeManager* manager = _VariantTypeManager(_type))
        manager->deleteStorage(&_storage);
    staticVariantDeInit();
}

// Takes the other's type and a copy of its value; the caller releases what was held.
void Qor_Variant::pCopyFrom(const Qor_Variant& other) {
    _type = other._type;
    _storage = 0;
    _valid = false;
    if (!other._valid) return;
    if (const Qor_VariantTypeManager* manager = _VariantTypeManager(other._type))
        _valid = manager->toStorage(&other._storage, &_storage);
}

Qor_Variant& Qor_Variant::operator=(const Qor_Variant& other) {
    if (this == &other) return *this;
    const VariantType oldType = _type;
    uint64_t oldStorage = _storage;
    // The new value is in place before the old one goes: the source may live inside it.
    pCopyFrom(other);
    if (const Qor_VariantTypeManager* manager = _VariantTypeManager(oldType))
        manager->deleteStorage(&oldStorage);
    return *this;
}

Qor_Variant& Qor_Variant::operator=(const Qor_NamedVariant& other) {
    return *this = Qor_Variant(other);
}

Qor_Variant Qor_Variant::toVariant(VariantType target, bool* ok) const {
    const Qor_VariantTypeManager* manager = _VariantTypeManager(_type);
    if (!manager) return Qor_Variant();
    return manager->convertTo(target, this, ok);
}

template <typename T>
T Qor_Variant::pGet(VariantType target, bool* ok, const T& fallback) const {
    if (_valid && _type == target) {
        setOk(ok, true);
        return valueOf<T>(&_storage);
    }
    bool converted = true;
    const Qor_Variant result = toVariant(target, &converted);
    // The type test keeps a converter's odd result from being read as T.
    if (result._valid && result._type == target) {
        setOk(ok, converted);
        return valueOf<T>(&result._storage);
    }
    setOk(ok, false);
    return fallback;
}

bool Qor_Variant::toBool(bool* ok) const { return pGet<bool>(VT_BOOL, ok, false); }

int Qor_Variant::toInt(bool* ok) const { return pGet<int>(VT_INTEGER, ok, 0); }

double Qor_Variant::toDouble(bool* ok) const { return pGet<double>(VT_DOUBLE, ok, 0.0); }

unsigned int Qor_Variant::toUint32(bool* ok) const { return pGet<unsigned int>(VT_UINT32, ok, 0u); }

unsigned long long Qor_Variant::toUint64(bool* ok) const {
    return pGet<unsigned long long>(VT_UINT64, ok, 0ull);
}

std::string Qor_Variant::toString(bool* ok) const {
    return pGet<std::string>(VT_Qor_String, ok, std::string());
}

Qor_DayMonth Qor_Variant::to_Qor_DayMonth(bool* ok) const {
    return pGet<Qor_DayMonth>(VT_Qor_DaysMonth, ok, Qor_DayMonth());
}

Qor_DoWoM Qor_Variant::to_Qor_DoFoM(bool* ok) const {
    return pGet<Qor_DoWoM>(VT_Qor_DoWoM, ok, Qor_DoWoM());
}

Qor_NamedVariant Qor_Variant::to_Qor_StringVariant(bool* ok) const {
    return pGet<Qor_NamedVariant>(VT_Qor_NamedVariant, ok, Qor_NamedVariant());
}

std::vector<unsigned char> Qor_Variant::toByteArray(bool* ok) const {
    return pGet<std::vector<unsigned char>>(VT_Qor_ByteArray, ok, std::vector<unsigned char>());
}

Qor_WString Qor_Variant::toWString(bool* ok) const {
    return pGet<Qor_WString>(VT_Qor_WString, ok, Qor_WString());
}

Qor_HostAddress Qor_Variant::to_Qor_HostAddress(bool* ok) const {
    return pGet<Qor_HostAddress>(VT_Qor_HostAddress, ok, Qor_HostAddress());
}

Qor_RgbColor8 Qor_Variant::to_Qor_RgbColor8(bool* ok) const {
    return pGet<Qor_RgbColor8>(VT_Qor_RgbColor8, ok, Qor_RgbColor8());
}

bool Qor_Variant::operator==(const Qor_Variant& other) const {
    if (!_valid && !other._valid) return true;
    if (!_valid || !other._valid || _type != other._type) return false;
    const Qor_VariantTypeManager* manager = _VariantTypeManager(_type);
    return manager && manager->equal(&_storage, &other._storage);
}

bool Qor_Variant::operator!=(const Qor_Variant& other) const {
    if (!_valid && !other._valid) return false;
    if (!_valid || !other._valid || _type != other._type) return true;
    const Qor_VariantTypeManager* manager = _VariantTypeManager(_type);
    return !manager || manager->notequal(&_storage, &other._storage);
}
