#pragma once

#include "OrbDevices/OrbNet/Parvo11/Qor_Parvo11DNet.h"
#include "OrbDevices/OrbUsb/Parvo11/Qor_Parvo11UsbLeaf.h"

// Model D over USB: its network identity (type, universes, picture, panel) with its own
// name and product ids; the factory builds its leaf for product id 0x0653.
struct Qor_Parvo11DUsbModel : Qor_Parvo11DNetModel {
    static constexpr const char* Name = "Qor_Parvo11DUsb";
    static constexpr uint16_t Pid = 0x0653;
    static constexpr uint16_t BootPid = 0x0643;
};

using Qor_Parvo11DUsb = Qor_Parvo11UsbLeaf<Qor_Parvo11D, 3, Qor_Parvo11DUsbModel>;
