// The producers' switch of the device's NTP clock synchronisation.
#include "Interfaces/Qor_OrbSettingsInterface.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "ObjectModel/Qor_Variant.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/Procedure/Qor_ProductionInterfaceOf.h"

namespace {
constexpr uint32_t kNtpEnableItem = 8;
}

bool Qor_OrbDeviceProducer::changeNtpSettings(Qor_Device* device, bool enable) {
    if (!device) return false;
    auto* settings =
        Qor_ProductionInterfaceOf<Qor_OrbSettingsInterface>(device, Qor_InterfaceType_OrbSettings);
    Qor_SettingItem* item = settings ? settings->getSettingItemByUID(kNtpEnableItem) : nullptr;
    if (!item) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "The device has no NTP setting");
        return false;
    }
    // A refused value stored as it was would pass the old switch for the new one.
    if (!item->setValue(Qor_Variant(enable), true)) return false;
    return settings->storeSettings(false);
}
