#pragma once

#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11ANet.h"
#include "OrbDevices/OrbUsb/Parvo11/Qor_Parvo11UsbLeaf.h"

// Model A over USB: its network identity (type, universes, picture, panel) with its own
// name and product ids; the factory builds its leaf for product id 0x0650.
struct Qor_Parvo11AUsbModel : Qor_Parvo11ANetModel {
    static constexpr const char* Name = "Qor_Parvo11AUsb";
    static constexpr uint16_t Pid = 0x0650;
    static constexpr uint16_t BootPid = 0x0640;
};

using Qor_Parvo11AUsb = Qor_Parvo11UsbLeaf<Qor_Parvo11A, 4, Qor_Parvo11AUsbModel>;
