#include "Production/PostSteps/Qor_ProductionStepPostNtpEnable.h"

#include "Interfaces/Qor_OrbSettingsInterface.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "ObjectModel/Qor_Variant.h"

namespace {
constexpr uint32_t kNtpEnableUid = 8;
}

Qor_ProductionStepPostNtpEnable::Qor_ProductionStepPostNtpEnable()
    : Qor_ProductionStepCommon(L"Post Production Enable NTP", Producer::ProductionStepType_Finalize,
                               true, false) {}

const char* Qor_ProductionStepPostNtpEnable::switchNtp(Qor_Device* device, bool enable) {
    auto* settings = interfaceOf<Qor_OrbSettingsInterface>(device, Qor_InterfaceType_OrbSettings);
    if (!settings) {
        QOR_SET_ERROR(Qor_Error_UnknownError, "");
        return "Can't get Settings interface";
    }
    // Without the item there is no NTP to switch, and storing would pretend there was.
    Qor_SettingItem* item = settings->getSettingItemByUID(kNtpEnableUid);
    if (!item) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
        return "Can't get NTP setting";
    }
    // A refused value stored as it was would pass the old switch for the new one.
    if (!item->setValue(Qor_Variant(enable), true)) return "Can't set NTP setting";
    return settings->storeSettings(false) ? nullptr : "Can't store Settings";
}

bool Qor_ProductionStepPostNtpEnable::performStep(Qor_Device* device, Producer*) {
    const char* error = switchNtp(device, true);
    return !error || failWithLastError(error);
}
