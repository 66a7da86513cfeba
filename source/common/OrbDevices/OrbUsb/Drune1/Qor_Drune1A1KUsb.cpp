#include "OrbDevices/OrbUsb/Drune1/Qor_Drune1A1KUsb.h"

#include "Runtime/Qor_MutexLocker.h"

Qor_Drune1A1KUsb::Qor_Drune1A1KUsb(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Drune1A1KUsb"),
      Qor_SsaSpecificationTemplate<Qor_Drune1A1K>(this),
      Qor_OrbUsbDevice(transfer, bus),
      Qor_OrbRtc(this),
      Qor_SsaForFileManagerDevices(this),
      Qor_FirmwareChannelModel(std::move(transfer), bus) {
    setConfigDirty();
}

Qor_Drune1A1KUsb::~Qor_Drune1A1KUsb() { deleteDmxUniverses(); }

bool Qor_Drune1A1KUsb::initMemberFromConfiguration(const Configuration& record) {
    setDeviceMemorySize(record.transportValue);
    const bool result = Qor_Drune1A1K::initMemberFromConfiguration(record);
    catchProductionBug();
    return result;
}

bool Qor_Drune1A1KUsb::storeSettings(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    return writeConfig(_configuration, getDeviceMemorySize());
}

bool Qor_Drune1A1KUsb::restoreDefaultSettings(bool) {
    {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        if (!writeDefaultConfig<Qor_Drune1A1K>(getDeviceMemorySize())) return false;
        // The copy still holds the old record: the reload must read the defaults back.
        setConfigDirty();
    }
    return reloadSettings();
}
