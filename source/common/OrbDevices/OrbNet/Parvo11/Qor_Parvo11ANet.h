#pragma once

#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11NetLeaf.h"
#include "OrbDevices/Parvo11/Qor_Parvo11A.h"

// Model A's identity on the network; the bus builds its leaf for device type 8.
struct Qor_Parvo11ANetModel {
    static constexpr const char* Name = "Qor_Parvo11ANet";
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Parvo11A;
    static constexpr Qor_OrbNetConstant::NetDeviceType NetType =
        Qor_OrbNetConstant::NetDevice_Parvo11A;
    static constexpr const char* KemId = "Parvo11A";
    static constexpr uint32_t Universes = 4;
    static constexpr const char* FirmwareFile = "P11A.bin";
    static constexpr const char* Picture = "PARVO11A.svg";
    static std::vector<Qor_IoPortInterface::OutputDescription> outputs();
    static std::map<size_t, size_t> outputMap();
};

using Qor_Parvo11ANet = Qor_Parvo11NetLeaf<Qor_Parvo11A, 4, Qor_Parvo11ANetModel>;
