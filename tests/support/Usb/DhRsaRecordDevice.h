#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Parvo8/Qor_Parvo8.h"
#include "support/Cryptography/DhRsaDevice.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Cryptography/UsbCryptoPeer.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/UsbModelIdentity.h"

template <class Record>
std::vector<uint8_t> recordBytesOf(const Record& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(bytes, bytes + sizeof record);
}

// A USB model M of the eighth or ninth generation built by the factory over a scripted
// connection: its memory holds the record (the 96-byte Parvo 8 layout unless M has a default
// record of its own type; answered in 64-byte blocks), and link() puts the device side of the
// DH-RSA agreement over `Bits`-bit numbers behind request 0x21 with the modulus provisioned
// under `modulusName`.
template <class M, class Record = Qor_Parvo8::Configuration, unsigned Bits = 1024>
struct DhRsaRecordDevice {
    DhRsaRecordDevice(uint32_t serial, uint16_t release, std::string modulus,
                      Qor_OrbUsbBus* bus = nullptr)
        : modulusName(std::move(modulus)) {
        if constexpr (std::is_same_v<Record, Qor_Parvo8::Configuration>) {
            record = Qor_Parvo8::defaultConfiguration("ABCDEFG");
            record.invertDmx = 0;
        } else {
            record = M::DefaultConfiguration;
        }
        record.header.serialNumber = serial;
        record.header.productCode = 0x80000014u;
        transfer =
            std::make_shared<ScriptedUsbTransfert>(usbModelIdentity(M::Pid, release, serial));
        pScriptRecord(*transfer);
        device = dynamic_cast<M*>(Qor_OrbUsbDeviceFactory::create(transfer, bus));
    }
    // False when the tools to make the numbers are missing.
    bool link(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& extra = {}) {
        if (!DhRsaDevice::provision(secrets, Bits, modulusName)) return false;
        for (const auto& [name, value] : extra) secrets.set(name, value);
        secrets.write();
        peer = pPeer(transfer);
        return true;
    }
    // The same device on another connection, its record and link answered as on the first
    // (once link() ran): where a restart comes back.
    std::shared_ptr<ScriptedUsbTransfert> secondConnection() {
        ScriptedUsbIdentity identity = transfer->identity();
        identity.path += ".2";
        second = std::make_shared<ScriptedUsbTransfert>(identity);
        pScriptRecord(*second);
        secondPeer = pPeer(second);
        return second;
    }
    // The bytes of the record writes (request 0x02 out) since the log was cleared.
    std::vector<uint8_t> writtenRecord() const {
        std::vector<uint8_t> written;
        for (const auto& control : transfer->controls())
            if (control.request == 0x02 && control.requestType == 0x40)
                written.insert(written.end(), control.data.begin(), control.data.end());
        return written;
    }
    ~DhRsaRecordDevice() {
        transfer->drain();
        if (second) second->drain();
        Qor_Device* plain = device;
        Qor_Device::DeleteDeviceAndNull(plain);
    }
    std::string modulusName;
    Record record{};
    TestSecretsFile secrets;
    DhRsaDevice dh{Bits};
    std::unique_ptr<UsbCryptoPeer> peer, secondPeer;
    std::shared_ptr<ScriptedUsbTransfert> transfer, second;
    M* device = nullptr;

private:
    void pScriptRecord(ScriptedUsbTransfert& connection) const {
        const std::vector<uint8_t> bytes = recordBytesOf(record);
        for (uint16_t block = 0; block * 64u < bytes.size(); ++block) {
            const size_t from = block * 64u, to = std::min(bytes.size(), from + 64);
            connection.scriptAt(0x02, block, 0,
                                {ScriptedUsbTransfert::Reply{std::vector<uint8_t>(
                                    bytes.begin() + long(from), bytes.begin() + long(to))}});
        }
    }
    std::unique_ptr<UsbCryptoPeer> pPeer(std::shared_ptr<ScriptedUsbTransfert> connection) {
        auto peer = std::make_unique<UsbCryptoPeer>(std::move(connection));
        peer->offer = [this] {
            const DhRsaDevice::Number b2 = dh.offer();
            std::vector<uint8_t> bytes(Bits / 8);
            std::memcpy(bytes.data(), b2.data(), bytes.size());
            return bytes;
        };
        peer->receive = [this](const uint8_t* data, uint32_t length) {
            DhRsaDevice::Number a3(length / 4);
            std::memcpy(a3.data(), data, length);
            dh.receive(a3.data());
        };
        peer->state.set({1, 3});
        return peer;
    }
};
