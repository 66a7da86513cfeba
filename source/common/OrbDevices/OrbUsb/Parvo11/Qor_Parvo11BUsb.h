#pragma once

#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11BNet.h"
#include "OrbDevices/OrbUsb/Parvo11/Qor_Parvo11UsbLeaf.h"

// Model B over USB: its network identity (type, universes, picture, panel) with its own
// name and product ids; the factory builds its leaf for product id 0x0651.
struct Qor_Parvo11BUsbModel : Qor_Parvo11BNetModel {
    static constexpr const char* Name = "Qor_Parvo11BUsb";
    static constexpr uint16_t Pid = 0x0651;
    static constexpr uint16_t BootPid = 0x0641;
};

using Qor_Parvo11BUsb = Qor_Parvo11UsbLeaf<Qor_Parvo11B, 3, Qor_Parvo11BUsbModel>;
