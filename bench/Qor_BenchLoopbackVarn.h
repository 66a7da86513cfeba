#pragma once

#include <memory>
#include <string>

#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Varn/Qor_Varn1ANet.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Qor_ToolRunner.h"

// The link secrets of loopback emulators of one model, made for this run: the emulators' fixed
// P-256 key and IV, the login prefix, and the model's IV (`<model>.link_iv`); written.
inline void benchLinkSecrets(TestSecretsFile& secrets, const std::string& model) {
    auto ecc = Qor_ToolRunner::randomBytes(32, 5);
    ecc[0] &= 0x7F;
    const auto iv = Qor_ToolRunner::randomBytes(16, 9);
    secrets.set("login_key_prefix", Qor_ToolRunner::randomBytes(15, 3));
    secrets.set("orbnet_emulator.ecc_private", ecc);
    secrets.set("orbnet_emulator.link_iv", iv);
    secrets.set(model + ".link_iv", iv);
    secrets.write();
}

// The model's public key (`<model>.ecc_qf`) from an emulator's ready line; false without one.
inline bool benchModelPublicKey(TestSecretsFile& secrets, const OrbNetEmulatorProcess& emulator,
                                const std::string& model) {
    const std::string line = emulator.readyLine();
    const size_t key = line.find("public-key=");
    if (key == std::string::npos) return false;
    secrets.set(model + ".ecc_qf", Qor_ToolRunner::fromHex(line.substr(key + 11, 66)));
    secrets.write();
    return true;
}

// One emulated Varn 1A on loopback (serial 470005, firmware 2.00, login "software", its direct
// connection and DMX on one port), built as a discovered device of the library's bus and
// opened unless `open` is false. Extra emulator settings (drives, records) are added to the
// defaults.
class BenchLoopbackVarn {
public:
    BenchLoopbackVarn(const std::string& address, uint16_t port,
                      const OrbNetEmulatorProcess::Settings& extra = {}, bool open = true) {
        Qor_Qorstack::getInstance();
        benchLinkSecrets(secrets, "varn1a");
        OrbNetEmulatorProcess::Settings settings{{"address", address},
                                                 {"family", "Varn__1A"},
                                                 {"cipher", "ecc-aes128"},
                                                 {"login", "software"},
                                                 {"tcp-port", std::to_string(port)},
                                                 {"udp-port", std::to_string(port)},
                                                 {"firmware", "200"},
                                                 {"serial", "470005"},
                                                 {"secrets", secrets.path()},
                                                 {"record-dmx", "off"}};
        settings.insert(settings.end(), extra.begin(), extra.end());
        emulator = std::make_unique<OrbNetEmulatorProcess>(settings);
        if (!emulator->waitReady() || !benchModelPublicKey(secrets, *emulator, "varn1a")) return;
        bus = Qor_OrbNetBus::getInstance();
        Qor_OrbNetConstant::DeviceInfo4 record{};
        record.serialNumber = 470005;
        record.directPort = port;
        record.firmwareVersion = 200;
        record.hwProductCode = 0x80000005u;
        device = dynamic_cast<Qor_Varn1ANet*>(Qor_Varn1ANet::createDiscovered(
            Qor_OrbNetConstant::NetDevice_Varn1A, Qor_HostAddress::getHostByName(address),
            Qor_HostAddress(255, 0, 0, 0), bus, record));
        if (!device) return;
        device->setPacketWaiters(bus->getPacketWaiters());
        if (open && !device->open(true)) {
            error = Qor_Object::getLastErrorDescription();
            return;
        }
        ready = true;
    }
    ~BenchLoopbackVarn() {
        // A device on the bus's list goes with the bus.
        if (device && !onBus) {
            Qor_OrbNetDevice* owned = device;
            Qor_Device::DeleteDeviceAndNull(owned);
        }
        Qor_OrbNetBus::destroyInstance();
        Qor_Qorstack::destroyInstance();
    }
    // Puts the device on the bus's list, where the exported handle interface finds it.
    void listOnBus() {
        bus->addDevice(device);
        onBus = true;
    }
    BenchLoopbackVarn(const BenchLoopbackVarn&) = delete;
    BenchLoopbackVarn& operator=(const BenchLoopbackVarn&) = delete;

    TestSecretsFile secrets;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    Qor_OrbNetBus* bus = nullptr;
    Qor_Varn1ANet* device = nullptr;
    bool ready = false;
    std::string error = "the device could not be opened";

private:
    bool onBus = false;
};
