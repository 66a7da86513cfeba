#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbBootloaderModels.h"

#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbBootloaderClasses.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"

void Qor_OrbUsbBootloaderModels::registerAll() {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo7A_BL::Facts.pid, &Qor_Parvo7A_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo7B_BL::Facts.pid, &Qor_Parvo7B_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo8A_BL::Facts.pid, &Qor_Parvo8A_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo8C_BL::Facts.pid, &Qor_Parvo8C_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo9A_BL::Facts.pid, &Qor_Parvo9A_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo9B_BL::Facts.pid, &Qor_Parvo9B_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo9C_BL::Facts.pid, &Qor_Parvo9C_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo9S_BL::Facts.pid, &Qor_Parvo9S_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo9M_BL::Facts.pid, &Qor_Parvo9M_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo10A_BL::Facts.pid, &Qor_Parvo10A_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo11A_BL::Facts.pid, &Qor_Parvo11A_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo11B_BL::Facts.pid, &Qor_Parvo11B_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo11D_BL::Facts.pid, &Qor_Parvo11D_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune1A_BL::Facts.pid, &Qor_Drune1A_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune1B_BL::Facts.pid, &Qor_Drune1B_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune2A_BL::Facts.pid, &Qor_Drune2A_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune2B_BL::Facts.pid, &Qor_Drune2B_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune2C_BL::Facts.pid, &Qor_Drune2C_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune3A_BL::Facts.pid, &Qor_Drune3A_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune4A_BL::Facts.pid, &Qor_Drune4A_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Drune5A_BL::Facts.pid, &Qor_Drune5A_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Belvo1A_BL::Facts.pid, &Qor_Belvo1A_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_GrendleW1_BL::Facts.pid, &Qor_GrendleW1_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Varn1A_BL::Facts.pid, &Qor_Varn1A_BL::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Varn2A_BL::Facts.pid, &Qor_Varn2A_BL::create);
}

namespace {
// The bus builds a bootloader object for any of these product ids from the start.
const bool registered = (Qor_OrbUsbBootloaderModels::registerAll(), true);
}  // namespace
