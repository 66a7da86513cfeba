#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Dmx/Qor_DmxTuning.h"
#include "ObjectModel/Qor_Variant.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Drune1/Qor_Drune1A1KUsb.h"
#include "OrbDevices/OrbUsb/Drune1/Qor_Drune1AUsb.h"
#include "OrbDevices/OrbUsb/Drune1/Qor_Drune1BUsb.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"
#include "support/Usb/ScriptedRecordWrites.h"
#include "support/Usb/ScriptedUsbLog.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbModel.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Reply = ScriptedUsbTransfert::Reply;
using U = Qor_DmxUniverse;

template <typename Record>
Bytes bytesOf(const Record& record) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return Bytes(bytes, bytes + sizeof record);
}

// A scripted Drune 1 of model M: its record answered (in 64-byte blocks for the 1A, whole
// for the 1B), firmware 1.21, the model's key and IV in the secrets file unless `keyed` is
// false; built by the USB factory. The descriptor serial is the record's unless given.
template <typename M>
struct Drune1Usb {
    explicit Drune1Usb(bool keyed = true, uint32_t serial = M::Pid == 0x401 ? 1008 : 20008,
                       uint16_t release = 0x0121, std::string descriptor = "")
        : key(Qor_ToolRunner::randomBytes(32, serial)),
          iv(Qor_ToolRunner::randomBytes(16, serial + 1)) {
        const std::string model = M::Pid == 0x401 ? "drune1a" : "drune1b";
        if (keyed) {
            secrets.set(model + ".aes_key", key);
            secrets.set(model + ".aes_iv", iv);
        }
        secrets.write();
        record = M::DefaultConfiguration;
        record.header.serialNumber = serial;
        record.header.productCode = 0x80000002u;
        record.header.headerWord = 0x0A0B0C0Du;
        record.transportValue = 0x00123456;
        char text[16];
        std::snprintf(text, sizeof text, "%X", serial);
        if (descriptor.empty()) descriptor = text;
        transfer = TestUsbModel::scripted(serial, "4-1", descriptor, release, M::Pid);
        transfer->setAsyncSupported(false);
        const Bytes bytes = bytesOf(record);
        if (M::Pid == 0x401) {
            for (uint16_t block = 0; block * 64u < bytes.size(); ++block) {
                const size_t from = block * 64u, to = std::min(bytes.size(), from + 64);
                transfer->scriptAt(0x02, block, 0,
                                   {Reply{Bytes(bytes.begin() + from, bytes.begin() + to)}});
            }
        } else {
            transfer->script(0x02, {Reply{bytes}});
        }
        device = dynamic_cast<M*>(Qor_OrbUsbDeviceFactory::create(transfer, nullptr));
    }
    ~Drune1Usb() {
        transfer->drain();
        Qor_Device* plain = device;
        Qor_Device::DeleteDeviceAndNull(plain);
    }
    // The frame the universe last sent, after the pacing let it through.
    Bytes sendFrame(uint32_t universe, const Bytes& values) {
        U* line = device->getDmxUniverse(universe);
        if (!line) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Qor_DmxSecuredBuffer frame(512);
        frame.copyFrom(values.data(), 512);
        transfer->clearLog();
        if (!line->sendDmx(frame)) return {};
        const auto sent = transfer->bulks();
        return sent.empty() ? Bytes() : sent.back().data;
    }

    Bytes key, iv;
    TestSecretsFile secrets;
    typename M::Configuration record{};
    std::shared_ptr<ScriptedUsbTransfert> transfer;
    M* device = nullptr;
};

Bytes channelValues(unsigned seed) {
    Bytes values(512);
    for (size_t c = 0; c < values.size(); ++c) values[c] = static_cast<uint8_t>(c * 3 + seed);
    return values;
}

template <typename M>
void expectBlocksOpenWithOpenssl() {
    Drune1Usb<M> drune;
    ASSERT_NE(drune.device, nullptr);
    ASSERT_TRUE(drune.device->open(true)) << Qor_Object::getLastErrorDescription();
    const Bytes values = channelValues(M::Pid & 0xFF);
    const Bytes sent = drune.sendFrame(1, values);
    ASSERT_EQ(576u, sent.size()) << Qor_Object::getLastErrorDescription();
    Qor_ToolRunner::TempDir dir;
    Bytes channels;
    for (uint32_t block = 0; block < 9; ++block) {
        SCOPED_TRACE(block);
        // Each block is enciphered by itself from the model's IV.
        Qor_ToolRunner::writeFile(dir.file("cipher"),
                                  Bytes(sent.begin() + 64 * block, sent.begin() + 64 * block + 64));
        bool ok = false;
        runTool("openssl enc -d -aes-256-cbc -nopad -K " + Qor_ToolRunner::toHex(drune.key) +
                    " -iv " + Qor_ToolRunner::toHex(drune.iv) + " -in " + dir.file("cipher") +
                    " -out " + dir.file("plain") + " 2>&1",
                &ok);
        ASSERT_TRUE(ok);
        const Bytes plain = Qor_ToolRunner::readFile(dir.file("plain"));
        ASSERT_EQ(64u, plain.size());
        EXPECT_EQ(block, plain[0]);
        const uint32_t count = block < 8 ? 57 : 56;
        channels.insert(channels.end(), plain.begin() + 4, plain.begin() + 4 + count);
    }
    EXPECT_EQ(values, channels);
}

}  // namespace

// Product 0x401 is a Drune 1A only from USB serial 0x3E8 on; 0x471 is a Drune 1B.
TEST(Drune1Usb, FactoryBuildsByProductAndSerial) {
    struct Case {
        unsigned pid;
        std::string serial;
        const char* className;
        Qor_ErrorCode error;
    } const cases[] = {{0x401, "", nullptr, Qor_Error_NoError},
                       {0x401, "zz", nullptr, Qor_Error_NoError},
                       {0x401, "3E7", nullptr, Qor_Error_Qor_NotSupported},
                       {0x401, "3E8", "Qor_Drune1AUsb", Qor_Error_NoError},
                       {0x471, "5000", "Qor_Drune1BUsb", Qor_Error_NoError}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.serial);
        auto transfer = TestUsbModel::scripted(1000, "4-2", c.serial, 0x0121, c.pid);
        if (c.serial.empty()) {
            ScriptedUsbIdentity identity = transfer->identity();
            identity.serial.clear();
            transfer = std::make_shared<ScriptedUsbTransfert>(identity);
        }
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        Qor_Device* device = Qor_OrbUsbDeviceFactory::create(transfer, nullptr);
        EXPECT_EQ(c.error, Qor_Object::getLastError());
        if (!c.className) {
            EXPECT_EQ(nullptr, device);
            continue;
        }
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(c.className, device->getClassName());
        Qor_Device::DeleteDeviceAndNull(device);
    }
}

TEST(Drune1Usb, EachBlockOfAFrameOpensWithOpensslUnderTheModelsKey) {
    if (!toolAvailable("openssl")) GTEST_SKIP() << "openssl missing";
    expectBlocksOpenWithOpenssl<Qor_Drune1AUsb>();
    expectBlocksOpenWithOpenssl<Qor_Drune1BUsb>();
}

// Without the model's key nothing is enciphered under a wrong one: the open fails and the
// device never entered live DMX.
TEST(Drune1Usb, MissingKeyFailsTheOpen) {
    Drune1Usb<Qor_Drune1BUsb> drune(false);
    ASSERT_NE(drune.device, nullptr);
    EXPECT_FALSE(drune.device->open(true));
    EXPECT_NE(Qor_Error_NoError, Qor_Object::getLastError());
    EXPECT_FALSE(drune.device->isOpen());
    for (const auto& mode : requestsOf(*drune.transfer, 0x06))
        EXPECT_NE(Bytes{2}, mode.data) << "live DMX asked";
}

// The records as written, read back field by field by python3's struct.
TEST(Drune1Usb, StoredRecordsMatchPythonStruct) {
    if (!toolAvailable("python3")) GTEST_SKIP() << "no python3";
    const auto decoded = [](const Bytes& record, const std::string& format) {
        return runTool("python3 -c \"import struct; print(struct.unpack('" + format +
                       "', bytes.fromhex('" + Qor_ToolRunner::toHex(record) + "')))\"");
    };
    {
        Drune1Usb<Qor_Drune1AUsb> drune;
        ASSERT_TRUE(drune.device->open(true)) << Qor_Object::getLastErrorDescription();
        ASSERT_TRUE(drune.device->setSettingValue(13, Qor_Variant(Qor_HostAddress(10, 1, 2, 3))));
        drune.transfer->clearLog();
        ASSERT_TRUE(drune.device->storeSettings(true)) << Qor_Object::getLastErrorDescription();
        Bytes written = recordWritesOf(*drune.transfer);
        ASSERT_EQ(256u, written.size()) << "four 64-byte requests";
        written.resize(96);
        EXPECT_EQ(
            "(1008, 2147483650, 168496141, b'Drune_RV2\\x00', b'\\x00\\x00\\x00\\x00\\x00"
            "\\x00\\x00\\x00\\x00\\x00', 0, 1193046, 25, 3, 30, 10, 1, 1, 10, 1, 2, 3, 255, "
            "255, 255, 0, 192, 168, 1, 1, -300, 40.75, -73.95)\n",
            decoded(written, "<III10s10sH2xIBBBBBB4B4B4B6xi4xdd8x"));
    }
    {
        Drune1Usb<Qor_Drune1BUsb> drune;
        ASSERT_TRUE(drune.device->open(true)) << Qor_Object::getLastErrorDescription();
        ASSERT_TRUE(drune.device->setSettingValue(2, Qor_Variant(60)));
        drune.transfer->clearLog();
        ASSERT_TRUE(drune.device->storeSettings(true)) << Qor_Object::getLastErrorDescription();
        Bytes written = recordWritesOf(*drune.transfer);
        ASSERT_EQ(256u, written.size()) << "one 256-byte block";
        EXPECT_EQ(Bytes(152, 0), Bytes(written.begin() + 104, written.end()));
        written.resize(104);
        EXPECT_EQ(
            "(20008, 2147483650, 168496141, b'Drune_RV2\\x00', b'\\x00\\x00\\x00\\x00\\x00"
            "\\x00\\x00\\x00\\x00\\x00', 0, 1193046, 25, 3, 30, 10, 1, 1, 192, 168, 1, 20, "
            "255, 255, 255, 0, 192, 168, 1, 1, 60, 40.75, -73.95, 4224, 384, 0, 4224, 384, "
            "0)\n",
            decoded(written, "<III10s10sH2xIBBBBBB4B4B4B6xi4xdd4x6H"));
    }
}

// Interfaces of a closed and an open device; the lines stay outputs.
TEST(Drune1Usb, InterfacesAndLines) {
    Drune1Usb<Qor_Drune1BUsb> drune;
    ASSERT_NE(drune.device, nullptr);
    EXPECT_FALSE(drune.device->isInterfaceSupported(Qor_InterfaceType_FileManager));
    EXPECT_EQ(nullptr, drune.device->getInterface(Qor_InterfaceType_FileManager));
    EXPECT_FALSE(drune.device->isInterfaceSupported(Qor_InterfaceType_Nsa));
    EXPECT_NE(nullptr, drune.device->getInterface(Qor_InterfaceType_Nsa));
    ASSERT_TRUE(drune.device->open(true)) << Qor_Object::getLastErrorDescription();
    for (Qor_InterfaceType type :
         {Qor_InterfaceType_Ethernet, Qor_InterfaceType_DmxIo, Qor_InterfaceType_IoPort,
          Qor_InterfaceType_DmxSampledStandAlone, Qor_InterfaceType_Rtc,
          Qor_InterfaceType_FileManager, Qor_InterfaceType_Nsa}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_TRUE(drune.device->isInterfaceSupported(type));
        EXPECT_NE(nullptr, drune.device->getInterface(type));
    }
    EXPECT_EQ(0u, drune.device->getButtonCount());
    bool pressed = true;
    EXPECT_FALSE(drune.device->readButtonState(0, pressed));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_TRUE(pressed);

    EXPECT_EQ(nullptr, drune.device->buildDmxUniverse(2));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
    U* line = drune.device->getDmxUniverse(1);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->setIoMode(U::IoMode_Input));
    EXPECT_EQ(U::IoMode_Output, line->getIoMode());
    EXPECT_EQ((std::set<U::Qor_IoGender>{U::IoGender_Header, U::IoGender_Rj45}),
              line->getIoGenders());
    EXPECT_TRUE(Qor_Drune1AUsb::performStaticTest());
    EXPECT_TRUE(Qor_Drune1BUsb::performStaticTest());
}

// The 1A1K, built by hand on a transfer the factory refuses: one plain line, its 72-byte
// record written on every store (python3's struct reads it back), the defaults under the
// device's identity and kept word, then read back; channel 3 named but not served.
TEST(Drune1Usb, Drune1A1KOnItsOwnTransfer) {
    Qor_Drune1A1K::Configuration record = Qor_Drune1A1K::DefaultConfiguration;
    record.header.serialNumber = 999;
    record.header.productCode = 0x80000001u;
    record.transportValue = 0x00ABCDEF;
    std::memcpy(record.header.name, "Hall", 4);
    auto transfer = TestUsbModel::scripted(999, "4-3", "3E7", 0x0119, 0x401);
    transfer->setAsyncSupported(false);
    const Bytes bytes = bytesOf(record);
    for (uint16_t block = 0; block * 64u < bytes.size(); ++block) {
        const size_t from = block * 64u, to = std::min(bytes.size(), from + 64);
        transfer->scriptAt(0x02, block, 0,
                           {Reply{Bytes(bytes.begin() + from, bytes.begin() + to)}});
    }
    EXPECT_EQ(nullptr, Qor_OrbUsbDeviceFactory::create(transfer, nullptr));
    auto* device = new Qor_Drune1A1KUsb(transfer, nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(999u, device->getSerialNumber());
    EXPECT_EQ(nullptr, device->buildDmxUniverse(1));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
    EXPECT_NE(nullptr, device->getDmxUniverse(0));
    EXPECT_EQ(0u, device->getLibraryFirmwareVersion(Qor_FirmwareChannel(3)));
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    EXPECT_EQ("OLD KEYS", device->getUserFirmwareChannelName(Qor_FirmwareChannel(3)));
    EXPECT_EQ(0x51DFD337, device->getLibraryFirmwareDate(Qor_FirmwareChannel_Stable));
    EXPECT_FALSE(device->canUpdateFirmware());

    for (int store = 0; store < 2; ++store) {
        transfer->clearLog();
        ASSERT_TRUE(device->storeSettings(false)) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(256u, recordWritesOf(*transfer).size()) << "unchanged, written all the same";
    }
    transfer->clearLog();
    ASSERT_TRUE(device->restoreDefaultSettings(true)) << Qor_Object::getLastErrorDescription();
    Bytes written = recordWritesOf(*transfer);
    ASSERT_GE(written.size(), 72u);
    written.resize(72);
    if (toolAvailable("python3")) {
        EXPECT_EQ(
            "(999, 2147483649, 0, b'\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
            "\\x00', 0, 11259375, 31, 3, 27, 10, 60, 43.6, 3.883)\n",
            runTool("python3 -c \"import struct; print(struct.unpack('<III10s10x"
                    "H2xIBBBB4xi4xdd', bytes.fromhex('" +
                    Qor_ToolRunner::toHex(written) + "')))\""));
    }
    EXPECT_GE(requestsOf(*transfer, 0x02).size(), 5u) << "the defaults were read back";
    Qor_Device* plain = device;
    transfer->drain();
    Qor_Device::DeleteDeviceAndNull(plain);
}

// The 1B's line timing counts 1/24 us; its mark before break is fixed at 12.
TEST(Drune1Usb, Drune1BLineTimingPresets) {
    Drune1Usb<Qor_Drune1BUsb> drune;
    ASSERT_TRUE(drune.device->open(true)) << Qor_Object::getLastErrorDescription();
    U* line = drune.device->getDmxUniverse(0);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->isDmxTuningSupported());
    Qor_DmxTuning* tuning = line->getTuning();
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(tuning, line->getTuning());
    EXPECT_FALSE(tuning->canModifyMBB());
    EXPECT_FALSE(tuning->setMBB(3));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    drune.transfer->clearLog();
    ASSERT_TRUE(tuning->loadPreset(1)) << Qor_Object::getLastErrorDescription();
    std::vector<uint16_t> values;
    for (const auto& request : requestsOf(*drune.transfer, 0x20)) values.push_back(request.value);
    EXPECT_EQ((std::vector<uint16_t>{4224, 288, 96}), values) << "176, 12 and 4 us; no MBB";
    uint16_t mbb = 0;
    EXPECT_TRUE(tuning->getMBB(mbb));
    EXPECT_EQ(12, mbb);
    EXPECT_FALSE(tuning->loadPreset(Qor_DmxTuning::getPresetsCount()));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
}

// A 1B whose descriptor serial is not the record's could not be found again after its
// restart: every store is refused before anything reaches the device.
TEST(Drune1Usb, Drune1BWithAForeignDescriptorSerialRefusesToStore) {
    Drune1Usb<Qor_Drune1BUsb> drune(true, 20008, 0x0121, "4E29");
    ASSERT_NE(drune.device, nullptr);
    ASSERT_TRUE(drune.device->open(true)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(drune.device->hasDescriptorSerialFault());
    ASSERT_TRUE(drune.device->setSettingValue(2, Qor_Variant(60)));
    for (bool withoutRestart : {true, false}) {
        SCOPED_TRACE(withoutRestart);
        drune.transfer->clearLog();
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_FALSE(drune.device->storeSettings(withoutRestart));
        EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
        EXPECT_TRUE(drune.transfer->controls().empty()) << "nothing written, no restart";
    }
    EXPECT_FALSE(static_cast<const Qor_OrbDevice*>(drune.device)->isConfigUpToDate(false))
        << "the change is still pending";
}

// The network check closes the device around its look-up; a reopen that fails fails the
// check with the open's error, and the application, which saw it open, hears it closed.
TEST(Drune1Usb, Drune1BNetworkCheckFailsWhenTheReopenFails) {
    struct StateCount : Qor_Device::DeviceStateChangeListener {
        void onDeviceStateChange(Qor_Device*, Qor_DeviceState, Qor_DeviceState) override {
            ++count;
        }
        std::atomic<int> count{0};
    } states;
    Drune1Usb<Qor_Drune1BUsb> drune;
    ASSERT_NE(drune.device, nullptr);
    ASSERT_TRUE(drune.device->open(true)) << Qor_Object::getLastErrorDescription();
    drune.device->addDeviceStateChangeListener(&states);
    drune.transfer->setOpenable(false);
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    uint64_t replyUs = 0;
    EXPECT_FALSE(drune.device->checkNetworkConnection(&replyUs));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_PermissionDenied);
    EXPECT_FALSE(drune.device->isOpen());
    EXPECT_TRUE(drune.device->isEmitStateChange());
    EXPECT_EQ(states.count.load(), 1);
    drune.device->removeDeviceStateChangeListener(&states);
}

// Firmware 1.1A to 1.1F is older than the library's 1.21: the device needs the upgrade (36),
// not a downgrade.
TEST(Drune1Usb, OlderFirmwareAboveTheHoldersMaximumIsTooOld) {
    for (uint16_t release : {uint16_t(0x011A), uint16_t(0x011F), uint16_t(0x0119)}) {
        SCOPED_TRACE(release);
        Drune1Usb<Qor_Drune1AUsb> drune(true, 1008, release);
        ASSERT_NE(drune.device, nullptr);
        EXPECT_FALSE(drune.device->open(true));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_FirmwareTooOld);
    }
}
