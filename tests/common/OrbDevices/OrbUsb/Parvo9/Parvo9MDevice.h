#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Parvo9/Qor_Parvo9MConfiguration.h"
#include "support/Cryptography/EccLinkDeviceKeys.h"
#include "support/Cryptography/ScriptedEccLinkAnswer.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Usb/ScriptedRecordReads.h"
#include "support/Usb/ScriptedRecordWrites.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/UsbModelIdentity.h"

// Every device of a test program answers the link with one key pair.
inline EccLinkDeviceKeys& parvo9mDeviceKeys() {
    static EccLinkDeviceKeys keys;
    return keys;
}

inline std::vector<uint8_t> parvo9mRecordBytes(const Qor_Parvo9MConfiguration& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(bytes, bytes + sizeof record);
}

// A Parvo 9M or 9S (model M, product id pid) on a scripted connection: its 90-byte record in
// 64-byte blocks, the stack always ready, the link played by parvo9mDeviceKeys() and the
// device point provisioned unless `provisioned` is false.
template <class M>
struct Parvo9MDevice {
    using Reply = ScriptedUsbTransfert::Reply;

    explicit Parvo9MDevice(uint32_t serial, uint16_t firmware = 0x0101, bool provisioned = true) {
        if (provisioned) secrets.set(M::EccSecret, parvo9mDeviceKeys().fixedPublicCompressed());
        secrets.write();
        record = Qor_Parvo9MConfiguration::defaults();
        record.header.serialNumber = serial;
        record.header.productCode = 0x80000035u;
        record.header.headerWord = 0x01020304u;
        std::memcpy(record.header.password, "pw", 2);
        record.startScene = 4;
        transfer =
            std::make_shared<ScriptedUsbTransfert>(usbModelIdentity(M::Pid, firmware, serial));
        scriptRecordReads(*transfer, parvo9mRecordBytes(record));
        transfer->script(0x26, {Reply{{0}}});
        answerEccLink(*transfer, parvo9mDeviceKeys(), cryptoState);
        built = Qor_OrbUsbDeviceFactory::create(transfer, nullptr);
        device = dynamic_cast<M*>(built);
    }
    ~Parvo9MDevice() {
        transfer->drain();
        Qor_Device::DeleteDeviceAndNull(built);
    }
    std::vector<uint8_t> written() const { return recordWritesOf(*transfer); }

    TestSecretsFile secrets;
    Qor_Parvo9MConfiguration record{};
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    int cryptoState = 1;
    Qor_Device* built = nullptr;
    M* device = nullptr;
};
