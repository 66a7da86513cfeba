#pragma once

#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11NetLeaf.h"
#include "OrbDevices/Parvo11/Qor_Parvo11D.h"

// Model D's identity on the network; the bus builds its leaf for device type 10.
struct Qor_Parvo11DNetModel {
    static constexpr const char* Name = "Qor_Parvo11DNet";
    static constexpr Qor_DeviceTypeId DeviceType = Qor_DeviceType_Parvo11D;
    static constexpr Qor_OrbNetConstant::NetDeviceType NetType =
        Qor_OrbNetConstant::NetDevice_Parvo11D;
    static constexpr const char* KemId = "Parvo11D";
    static constexpr uint32_t Universes = 8;
    static constexpr const char* FirmwareFile = "P11D.bin";
    static constexpr const char* Picture = "PARVO11D.svg";
    static std::vector<Qor_IoPortInterface::OutputDescription> outputs();
    static std::map<size_t, size_t> outputMap();
};

using Qor_Parvo11DNet = Qor_Parvo11NetLeaf<Qor_Parvo11D, 3, Qor_Parvo11DNetModel>;
