#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Drune3/Qor_Drune3AUsb.h"
#include "support/Cryptography/EccLinkDeviceKeys.h"
#include "support/Cryptography/ScriptedEccLinkAnswer.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/UsbModelIdentity.h"

// Firmware older than the library's compatible range opens in tests only.
class Drune3AUsbAnyFirmware : public Qor_Drune3AUsb {
public:
    explicit Drune3AUsbAnyFirmware(std::shared_ptr<Qor_UsbTransfert> transfer)
        : Qor_Object("Qor_Drune3AUsb"),
          Qor_SsaSpecificationTemplate<Qor_Drune3A>(this),
          Qor_OrbRtc(this),
          Qor_SsaForFileManagerDevices(this),
          Qor_Drune3AUsb(std::move(transfer), nullptr) {}
    uint32_t getBackwardCompatibleFirmwareMin() const override { return 1; }
};

// The secrets cache keeps the first key it read: every test shares one device key pair.
inline EccLinkDeviceKeys& drune3aUsbKeys() {
    static EccLinkDeviceKeys keys;
    return keys;
}

// A Drune3A on USB built by the factory at a firmware (the release number): its record in
// 64-byte blocks (bytes the firmware would not send are 0xEE, to show they are not read), the
// ECC link played by drune3aUsbKeys() and its key provisioned unless asked not to.
struct Drune3AUsbDevice {
    using Bytes = std::vector<uint8_t>;
    using Reply = ScriptedUsbTransfert::Reply;

    explicit Drune3AUsbDevice(uint16_t firmware = 0x0227, uint32_t serial = 654000,
                              bool provision = true) {
        if (provision) secrets.set("drune3a_usb.ecc_qf", drune3aUsbKeys().fixedPublicCompressed());
        secrets.write();
        record = Qor_Drune3A::DefaultConfiguration;
        record.header.serialNumber = serial;
        record.header.productCode = 0x80000000u | 41;
        record.ethernetEnabled = 1;
        record.dhcp = 0;
        record.showMemorySize = 8u << 20;
        transfer = std::make_shared<ScriptedUsbTransfert>(
            usbModelIdentity(Qor_Drune3AUsb::Pid, firmware, serial));
        Bytes bytes(reinterpret_cast<const uint8_t*>(&record),
                    reinterpret_cast<const uint8_t*>(&record) + sizeof record);
        for (uint16_t block = 0; block * 64u < bytes.size(); ++block) {
            const size_t from = block * 64u, to = std::min(bytes.size(), from + 64);
            Bytes piece(bytes.begin() + long(from), bytes.begin() + long(to));
            piece.resize(64, 0xEE);
            transfer->scriptAt(0x02, block, 0, {Reply{piece}});
        }
        transfer->script(0x26, {Reply{{0}}});
        answerEccLink(*transfer, drune3aUsbKeys(), cryptoState);
        built = firmware < Qor_Drune3AUsb::FirmwareVersionMin
                    ? new Drune3AUsbAnyFirmware(transfer)
                    : Qor_OrbUsbDeviceFactory::create(transfer, nullptr);
        device = dynamic_cast<Qor_Drune3AUsb*>(built);
    }
    ~Drune3AUsbDevice() {
        transfer->drain();
        Qor_Device::DeleteDeviceAndNull(built);
    }
    // The port report the device answers to request 0x08 from now on.
    void report(Bytes bytes) { transfer->script(0x08, {Reply{std::move(bytes)}}); }

    TestSecretsFile secrets;
    Qor_Drune3A::GeneralConf record{};
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    int cryptoState = 1;
    Qor_Device* built = nullptr;
    Qor_Drune3AUsb* device = nullptr;
};
