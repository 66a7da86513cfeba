#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Drune4/Qor_Drune4A.h"
#include "support/Cryptography/EccLinkDeviceKeys.h"
#include "support/Cryptography/ScriptedEccLinkAnswer.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Usb/ScriptedRecordReads.h"
#include "support/Usb/ScriptedRecordWrites.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestOrbUsbBus.h"
#include "support/Usb/UsbModelIdentity.h"

constexpr uint32_t Drune4AProductCode = 0x80000031u;
constexpr uint32_t Drune4AHeaderWord = 0x0A0B0C0Du;

// Every panel of a test program answers the link with one key pair.
inline EccLinkDeviceKeys& drune4aDeviceKeys() {
    static EccLinkDeviceKeys keys;
    return keys;
}

// A Drune4A built by the factory on a scripted connection (and, when given, a test bus):
// its memory holds the default record with the panel's identity (618 bytes below firmware
// 144), an erased show, the stack always ready and the link played by drune4aDeviceKeys().
struct Drune4APanel {
    using Reply = ScriptedUsbTransfert::Reply;

    explicit Drune4APanel(uint32_t serial = Qor_Drune4A::SerialMin, uint16_t firmware = 150,
                          Qor_OrbUsbBus* bus = nullptr, bool provisioned = true)
        : firmware(firmware) {
        if (provisioned)
            secrets.set(Qor_Drune4A::EccSecret, drune4aDeviceKeys().fixedPublicCompressed());
        secrets.write();
        record = Qor_Drune4A::DefaultConfiguration_V0_01;
        record.current.header.serialNumber = serial;
        record.current.header.productCode = Drune4AProductCode;
        record.current.header.headerWord = Drune4AHeaderWord;
        std::memcpy(record.current.header.password, "pw", 2);
        record.device[200] = 0x5A;
        transfer = std::make_shared<ScriptedUsbTransfert>(
            usbModelIdentity(Qor_Drune4A::Pid, firmware, serial));
        serve(*transfer, linkState);
        built = Qor_OrbUsbDeviceFactory::create(transfer, bus);
        device = dynamic_cast<Qor_Drune4A*>(built);
    }
    ~Drune4APanel() {
        transfer->drain();
        Qor_Device::DeleteDeviceAndNull(built);
    }
    // The memory the firmware reads: the whole older record, or its first 96 bytes.
    std::vector<uint8_t> memory() const {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        return std::vector<uint8_t>(bytes, bytes + (firmware >= 144 ? 96 : sizeof record));
    }
    // The panel's answers on a connection: its record, an erased show and the link.
    void serve(ScriptedUsbTransfert& connection, int& state) {
        scriptRecordReads(connection, memory());
        connection.scriptAt(0x15, 0, 0, {Reply{{0xFF}}});
        answerEccLink(connection, drune4aDeviceKeys(), state);
    }
    std::vector<uint8_t> written() const { return recordWritesOf(*transfer); }

    uint16_t firmware;
    TestSecretsFile secrets;
    Qor_Drune4A::Configuration_V0_01 record{};
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    int linkState = 1;
    Qor_Device* built = nullptr;
    Qor_Drune4A* device = nullptr;
};

// A Drune4A on a test bus, opened: once a whole record is written the panel leaves and,
// with a comeback connection, returns on it, as it does to apply a record.
struct RestartingDrune4A {
    explicit RestartingDrune4A(uint16_t firmware = 150, bool returns = true)
        : bus(true), panel(Qor_Drune4A::SerialMin, firmware, &bus) {
        if (returns) {
            ScriptedUsbIdentity identity = panel.transfer->identity();
            identity.path = "1-2";
            comeback = panel.transfer->reappear(identity);
            panel.serve(*comeback, comebackState);
        }
    }
    ~RestartingDrune4A() {
        if (leaver.joinable()) leaver.join();
        bus.settle();
    }
    // After the open, which needs the link's answers: from now on the record writes count.
    void leaveOnWrite(size_t whole) {
        panel.transfer->setResponder(
            [this, whole](const ScriptedUsbTransfert::Control& c, ScriptedUsbTransfert::Reply&) {
                if (c.request != 0x02 || c.requestType != 0x40 || !leaves) return false;
                written += c.data.size();
                if (written >= whole && !left.exchange(true))
                    leaver = std::thread([this] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(30));
                        bus.unplug(panel.transfer);
                        if (comeback) bus.plug(comeback);
                    });
                return false;
            });
    }

    TestOrbUsbBus bus;
    Drune4APanel panel;
    std::shared_ptr<ScriptedUsbTransfert> comeback;
    int comebackState = 1;
    bool leaves = true;
    size_t written = 0;
    std::atomic<bool> left{false};
    std::thread leaver;
};
