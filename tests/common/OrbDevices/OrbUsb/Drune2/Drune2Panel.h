#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "support/Cryptography/DhRsaDevice.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Cryptography/UsbCryptoPeer.h"
#include "support/Qor_ToolRunner.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/UsbModelIdentity.h"

template <class Record>
std::vector<uint8_t> drune2RecordBytes(const Record& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(bytes, bytes + sizeof record);
}

constexpr uint32_t Drune2ProductCode = 0x80000014u;

// A panel of model M built by the factory over a scripted connection whose memory holds the
// model's default record with the panel's serial (answered in 64-byte blocks).
template <class M>
struct Drune2Panel {
    using Edit = std::function<void(typename M::Configuration&)>;
    explicit Drune2Panel(uint32_t serial = M::SerialMin, uint16_t release = 0x0112,
                         Qor_OrbUsbBus* bus = nullptr, const Edit& edit = {})
        : record(M::DefaultConfiguration) {
        record.header.serialNumber = serial;
        record.header.productCode = Drune2ProductCode;
        if (edit) edit(record);
        transfer =
            std::make_shared<ScriptedUsbTransfert>(usbModelIdentity(M::Pid, release, serial));
        serve(*transfer);
        device = dynamic_cast<M*>(Qor_OrbUsbDeviceFactory::create(transfer, bus));
    }
    ~Drune2Panel() {
        transfer->drain();
        Qor_Device* plain = device;
        Qor_Device::DeleteDeviceAndNull(plain);
    }
    // The record as the panel answers it, on that connection.
    void serve(ScriptedUsbTransfert& connection) const {
        const std::vector<uint8_t> bytes = drune2RecordBytes(record);
        for (uint16_t block = 0; block * 64u < bytes.size(); ++block) {
            const size_t from = block * 64u, to = std::min(bytes.size(), from + 64);
            connection.scriptAt(0x02, block, 0,
                                {ScriptedUsbTransfert::Reply{std::vector<uint8_t>(
                                    bytes.begin() + long(from), bytes.begin() + long(to))}});
        }
    }
    // The bytes of the record writes (request 0x02 out) since the log was cleared.
    std::vector<uint8_t> written() const {
        std::vector<uint8_t> out;
        for (const auto& control : requestsOf(*transfer, 0x02))
            if (control.requestType == 0x40)
                out.insert(out.end(), control.data.begin(), control.data.end());
        return out;
    }
    typename M::Configuration record{};
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    M* device = nullptr;
};

// The device side of the 512-bit DH-RSA agreement behind request 0x21, worked out by python3's
// own pow: B2 = G^b mod P offered, A3 taken, and the shared C = (A3^d mod M)^b mod P.
class PowDhRsaPeer {
public:
    using Number = std::vector<uint32_t>;
    static constexpr unsigned Bits = 512;

    // False when python3 or openssl is missing.
    bool provision(TestSecretsFile& secrets, const std::string& modulusName) {
        return DhRsaDevice::provision(secrets, Bits, modulusName);
    }
    void attach(const std::shared_ptr<ScriptedUsbTransfert>& transfer) {
        const DhRsaDevice::Parameters& p = DhRsaDevice::parameters(Bits);
        _b = Qor_ToolRunner::toHex(Qor_ToolRunner::randomBytes(Bits / 8 - 4, 512));
        _b2 = pow("print('%x' % pow(0x" + p.g + ", 0x" + _b + ", 0x" + p.p + "))");
        _peer = std::make_unique<UsbCryptoPeer>(transfer);
        _peer->offer = [this] { return littleEndian(_b2); };
        _peer->receive = [this](const uint8_t* data, uint32_t length) {
            _a3.assign(data, data + length);
        };
        _peer->state.set({1, 3});
    }
    // C as python3 finds it from what the host sent.
    Number shared() const {
        const DhRsaDevice::Parameters& p = DhRsaDevice::parameters(Bits);
        std::vector<uint8_t> a3(_a3.rbegin(), _a3.rend());
        const std::string c =
            pow("a2 = pow(0x" + Qor_ToolRunner::toHex(a3) + ", 0x" + p.d + ", 0x" + p.m +
                ")\nprint('%x' % pow(a2, 0x" + _b + ", 0x" + p.p + "))");
        const std::vector<uint8_t> bytes = littleEndian(c);
        Number digits(Bits / 32);
        std::memcpy(digits.data(), bytes.data(), bytes.size());
        return digits;
    }
    bool exchanged() const { return _a3.size() == Bits / 8; }

private:
    static std::string pow(const std::string& script) {
        Qor_ToolRunner::TempDir dir;
        std::istringstream out(Qor_ToolRunner::runPython(dir.path(), script));
        std::string hex;
        out >> hex;
        return hex;
    }
    // A big-endian hexadecimal number as Bits/8 little-endian bytes.
    static std::vector<uint8_t> littleEndian(std::string hex) {
        if (hex.size() % 2) hex.insert(hex.begin(), '0');
        std::vector<uint8_t> big = Qor_ToolRunner::fromHex(hex);
        std::vector<uint8_t> bytes(big.rbegin(), big.rend());
        bytes.resize(Bits / 8, 0);
        return bytes;
    }

    std::string _b, _b2;
    std::vector<uint8_t> _a3;
    std::unique_ptr<UsbCryptoPeer> _peer;
};
