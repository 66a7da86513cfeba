#pragma once

#include <cstdint>

#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/Qor_OrbInternetInterface.h"

// The setting uids a model's transport answers over the model's record: the Wi-Fi module's
// 11 to 16 and 27, the internet group's 17 to 24. The transport T is the device seen as its
// Wi-Fi module driver, its internet part and its Orb device. A write of the Wi-Fi switch (11,
// a record byte) or of an internet uid marks the record for the next store; the module's
// own settings go to the module at once. Each call is false for a uid that is the model's.
struct Qor_OrbTransportSettings {
    static constexpr uint32_t WifiSwitchUid = 11;
    static bool isWifiUid(uint32_t id) { return (id >= 11 && id <= 16) || id == 27; }
    static bool isInternetUid(uint32_t id) { return id >= 17 && id <= 24; }

    template <class T, class Record>
    static bool get(T& transport, const Record& record,
                    const Qor_OrbInternetInterface::Fields& fields, uint32_t id,
                    Qor_Variant& value) {
        if (isWifiUid(id))
            transport.getWifiESP82xxSettingValue(record, id, value);
        else if (isInternetUid(id))
            transport.getInternetSettingValue(record, fields, id, value);
        else
            return false;
        return true;
    }
    template <class T, class Record>
    static bool set(T& transport, Record& record, const Qor_OrbInternetInterface::Fields& fields,
                    uint32_t id, const Qor_Variant& value) {
        if (isWifiUid(id))
            transport.setWifiESP82xxSettingValue(record, id, value);
        else if (isInternetUid(id))
            transport.setInternetSettingValue(record, fields, id, value);
        else
            return false;
        if (id == WifiSwitchUid || isInternetUid(id)) transport.setConfigDirty();
        return true;
    }
};
