#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_Types.h"
#include "Runtime/Qor_WString.h"

class Qor_NamedVariant;
class Qor_ReadWriteLock;
class Qor_VariantTypeManager;

// A typed value of one of fifteen kinds, or nothing. Everything that depends
// on the held type (copy, release, compare, convert) is done by that type's
// manager, found in a process-wide registry on every use. Conversions never
// throw and never set the last error: they report through the optional ok flag.
class Qor_Variant : public Qor_ApiObject {
public:
    enum VariantType : int32_t {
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
        VT_Qor_HostAddress = 13,
        VT_Qor_RgbColor8 = 14
    };

    Qor_Variant();
    Qor_Variant(bool value);
    Qor_Variant(int value);
    Qor_Variant(unsigned int value);
    Qor_Variant(unsigned char value);
    Qor_Variant(unsigned short value);
    Qor_Variant(const unsigned long long& value);
    Qor_Variant(const double& value);
    Qor_Variant(const std::string& value);
    Qor_Variant(const char* value);
    Qor_Variant(const Qor_DayMonth& value);
    Qor_Variant(const Qor_DoWoM& value);
    // Holds a copy of the whole named variant (type 10), name included.
    Qor_Variant(const Qor_NamedVariant& value);
    Qor_Variant(const std::vector<unsigned char>& value);
    Qor_Variant(const Qor_WString& value);
    Qor_Variant(const Qor_HostAddress& value);
    Qor_Variant(const Qor_RgbColor8& value);
    // From a storage word's content seen through a pointer: for inline types the
    // address of the value, for heap types the address of a pointer to it. The
    // type's manager must already be recorded, else the variant is not valid.
    Qor_Variant(VariantType type, void* data);
    Qor_Variant(const Qor_Variant& other);
    ~Qor_Variant() override;

    Qor_Variant& operator=(const Qor_Variant& other);
    // Same as constructing from it: the target then holds the named variant.
    Qor_Variant& operator=(const Qor_NamedVariant& other);

    virtual bool isValid() const { return _valid; }
    VariantType getInternalType() const { return _type; }
    const uint64_t* getStoredData() const { return &_storage; }

    Qor_Variant toVariant(VariantType target, bool* ok = nullptr) const;

    bool toBool(bool* ok = nullptr) const;
    int toInt(bool* ok = nullptr) const;
    double toDouble(bool* ok = nullptr) const;
    unsigned int toUint32(bool* ok = nullptr) const;
    unsigned long long toUint64(bool* ok = nullptr) const;
    std::string toString(bool* ok = nullptr) const;
    Qor_DayMonth to_Qor_DayMonth(bool* ok = nullptr) const;
    Qor_DoWoM to_Qor_DoFoM(bool* ok = nullptr) const;
    Qor_NamedVariant to_Qor_StringVariant(bool* ok = nullptr) const;
    std::vector<unsigned char> toByteArray(bool* ok = nullptr) const;
    Qor_WString toWString(bool* ok = nullptr) const;
    Qor_HostAddress to_Qor_HostAddress(bool* ok = nullptr) const;
    Qor_RgbColor8 to_Qor_RgbColor8(bool* ok = nullptr) const;

    // Values of different types are never equal; two unset variants are.
    bool operator==(const Qor_Variant& other) const;
    bool operator!=(const Qor_Variant& other) const;

    // The recorded manager of the type, or null.
    static const Qor_VariantTypeManager* _VariantTypeManager(VariantType type);
    // Number of variants alive (the registry lives while it is above zero).
    static int getInstanceCount();
    // Number of managers recorded.
    static size_t getRecordedManagerCount();

private:
    template <typename Manager, typename T>
    void pBuild(VariantType type, const T& value);
    template <typename T>
    T pGet(VariantType target, bool* ok, const T& fallback) const;
    void pCopyFrom(const Qor_Variant& other);

    static void staticVariantInit();
    static void staticVariantDeInit();
    template <typename Manager>
    static void recordType(VariantType type);
    // Built on first use and never destroyed: variants live in static storage too.
    static Qor_ReadWriteLock& _variantTypeManagersRwl();

    static std::map<VariantType, Qor_VariantTypeManager*>* _variantTypeManagers;
    static int instanceCount;

    VariantType _type = VT_NOTSET;
    uint64_t _storage = 0;
    bool _valid = false;
};
