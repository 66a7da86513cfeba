#pragma once

#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11NetLeaf.h"
#include "OrbDevices/Parvo11/Qor_Parvo11B.h"

// Model B's identity on the network; the bus builds its leaf for device type 9.
struct Qor_Parvo11BNetModel {
    static constexpr const char* Name = "Qor_Parvo11BNet";
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Parvo11B;
    static constexpr Qor_OrbNetConstant::NetDeviceType NetType =
        Qor_OrbNetConstant::NetDevice_Parvo11B;
    static constexpr const char* KemId = "Parvo11B";
    static constexpr uint32_t Universes = 4;
    static constexpr const char* FirmwareFile = "P11B.bin";
    static constexpr const char* Picture = "PARVO11B.svg";
    static std::vector<Qor_IoPortInterface::OutputDescription> outputs();
    static std::map<size_t, size_t> outputMap();
};

using Qor_Parvo11BNet = Qor_Parvo11NetLeaf<Qor_Parvo11B, 3, Qor_Parvo11BNetModel>;
