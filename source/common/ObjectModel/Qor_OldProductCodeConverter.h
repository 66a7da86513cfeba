#pragma once

#include <cstdint>
#include <map>

#include "ObjectModel/Qor_DeviceTypeId.h"
#include "ObjectModel/Qor_ProductCode.h"
#include "Runtime/Qor_ApiObject.h"

// Translates the product word a device stores into the library's product code: older
// devices carry a bit mask whose meaning depends on the model, newer ones the code itself
// with bit 31 set. One converter per process, built on first use; read-only afterwards.
class Qor_OldProductCodeConverter : public Qor_ApiObject {
public:
    struct OldProductRecord {
        Qor_DeviceTypeId typeId;
        int32_t oldCode;
        bool operator<(const OldProductRecord& other) const {
            return typeId != other.typeId ? typeId < other.typeId : oldCode < other.oldCode;
        }
    };

    static constexpr int32_t ProductCodeCount = 57;
    static constexpr int32_t OutOfRangeProductCode = -2;

    static Qor_ProductCode convertToProductCode(Qor_DeviceTypeId typeId, int32_t raw);
    static Qor_ProductCode convertOldCodeProductToProductCode(Qor_DeviceTypeId typeId,
                                                              int32_t oldCode);
    // A pair the table lacks gives 0.
    Qor_ProductCode convertOldToNewProductCode(const Qor_DeviceTypeId& typeId,
                                               int32_t oldCode) const;
    // The word production writes for a code: its old bit mask, or the code with bit 31 set.
    static int32_t QorProductCodeToProductionCode(Qor_ProductCode code);
    static bool performStaticTest();

private:
    Qor_OldProductCodeConverter();
    static const Qor_OldProductCodeConverter& instance();

    std::map<OldProductRecord, Qor_ProductCode> _oldCodes;
};
