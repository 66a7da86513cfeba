#pragma once

#include <cstdint>

#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"

// Producer of the two older USB models whose bootloaders take no production key: the
// library's own firmware image through the bootloader, then the serial number and product
// code written into the restarted application. The production server is not involved.
class Qor_OldDeviceProducer : public Qor_OrbDeviceProducer, public Qor_OrbUsbConstantes {
public:
    Qor_OldDeviceProducer();

    // The builder and the option mean nothing here.
    bool writeFirmwareProduction(Qor_Device* device, IFirmwareBuilder* builder, uint32_t serial,
                                 uint32_t productionCode, bool option) override;
    using Qor_OrbDeviceProducer::writeFirmwareProduction;
    bool writeFirmwareProductionFromQuintrel(Qor_Device* device, uint32_t serial,
                                             Qor_ProductCode productCode,
                                             const Qor_WString& comment,
                                             bool configurationSectorOnly) override;
    bool isQuintrelProducer() const override { return false; }
    // The built-in image's local date and version, as "YYYY-MM-DD hh:mm:ss (Ver 1.20)".
    Qor_String getVersionInformation() const override;

    virtual uint16_t getProducedUsbPid() = 0;
    virtual bool writeSnAndProductCode(Qor_Device* device, uint32_t serial,
                                       uint32_t productionCode) = 0;
    virtual uint64_t getFirmwareDate() const = 0;
    virtual uint16_t getFirmwareVersion() const = 0;

    bool writeFirmwareProductionOldWay(Qor_Device* device, uint32_t serial,
                                       uint32_t productionCode);
};
