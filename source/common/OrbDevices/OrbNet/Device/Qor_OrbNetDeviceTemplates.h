#pragma once

// Inline part of Qor_OrbNetDevice.h, which it includes so that it may be included first.
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"

// The current models' reload: device information first, then the record.
template <typename Conf>
bool Qor_OrbNetDevice::tUpdateConfigTcp(Conf& record) {
    DeviceInfo4 info{};
    if (!pReadDeviceInfoTcp(info)) return false;
    if (!readRawConfig(reinterpret_cast<uint8_t*>(&record), sizeof(Conf))) return false;
    initMemberFromConfiguration<Conf>(record);
    pUpdateDeviceInfo(info);
    _configUpToDate = true;
    return true;
}
