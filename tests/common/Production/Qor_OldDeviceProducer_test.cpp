// The older USB models' production: the library's image through the bootloader, then the
// identity written into the restarted application.
#include "Production/Producers/Qor_OldDeviceProducer.h"

#include <gtest/gtest.h>

#include <memory>

#include "Production/Producers/Qor_Drune1AProducer.h"
#include "Production/Producers/Qor_Parvo7AProducer.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/TestBootloaderDevice.h"
#include "support/ProductionServer/TestProducer.h"

namespace {

constexpr uint32_t kUid[4] = {1, 2, 3, 4};

// A restarted application whose deletion the test sees.
class Application : public TestDevice {
public:
    explicit Application(bool& deleted) : TestDevice("application"), _deleted(deleted) {}
    ~Application() override { _deleted = true; }

protected:
    bool pRestart(bool, bool) override { return true; }

private:
    bool& _deleted;
};

// A bootloader that takes the image when told to and hands back the application, or none.
class OldBootloader : public TestBootloaderDevice {
public:
    OldBootloader() : TestBootloaderDevice(kUid) {}
    bool updateFirmware(Qor_FirmwareChannel channel) override {
        written.push_back(channel);
        return writes;
    }
    bool exitBootloaderModeAndgetOldDevice(bool, Qor_Device*& device, uint16_t pid) override {
        ++exits;
        askedPid = pid;
        device = givesDevice ? new Application(applicationDeleted) : nullptr;
        return true;
    }
    std::vector<Qor_FirmwareChannel> written;
    bool writes = true, givesDevice = true, applicationDeleted = false;
    uint16_t askedPid = 0;
};

class TestOldProducer : public Qor_OldDeviceProducer {
public:
    bool testDevice(Qor_Device*) override { return true; }
    bool postProductionAction(Qor_Device*) override { return true; }
    Qor_DeviceTypeId getProducedDeviceTypeId() const override { return Qor_DeviceType_Parvo7A; }
    unsigned getMinSerialNumber() const override { return 100001; }
    unsigned getMaxSerialNumber() const override { return 107000; }
    uint16_t getProducedUsbPid() override { return 0x0411; }
    bool writeSnAndProductCode(Qor_Device*, uint32_t serial, uint32_t code) override {
        identity = {serial, code};
        return true;
    }
    uint64_t getFirmwareDate() const override { return 0; }
    uint16_t getFirmwareVersion() const override { return 0x0120; }
    std::pair<uint32_t, uint32_t> identity{};
};

using OldDeviceProducer = ProductionFixture;

// A device already in its bootloader is written directly; only the application object the
// run made is deleted, and the caller's device stays.
TEST_F(OldDeviceProducer, WritesThroughTheBootloaderThenTheIdentity) {
    struct Case {
        const char* name;
        bool writes, givesDevice;
        bool passes, done;
        uint32_t exits;
    };
    const Case cases[] = {
        {"written", true, true, true, true, 1},
        {"write refused", false, true, false, false, 0},
        {"no application", true, false, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestOldProducer producer;
        ProgressRecord progress;
        producer.addCallBackOnProgress(&progress);
        OldBootloader bootloader;
        bootloader.writes = c.writes;
        bootloader.givesDevice = c.givesDevice;
        const bool passed =
            producer.writeFirmwareProduction(&bootloader, nullptr, 100005, 7, false);
        producer.removeCallBackOnProgress(&progress);
        EXPECT_EQ(passed, c.passes);
        EXPECT_EQ(producer.getSerialNumber(), 100005u);
        EXPECT_EQ(bootloader.written, std::vector<Qor_FirmwareChannel>{Qor_FirmwareChannel_Stable});
        EXPECT_EQ(static_cast<uint32_t>(bootloader.exits), c.exits);
        const bool done =
            !progress.steps.empty() &&
            progress.steps.back() == ProgressRecord::Step{1, 1, L"Production DONE", false};
        EXPECT_EQ(done, c.done);
        if (c.exits && c.givesDevice) {
            EXPECT_EQ(bootloader.askedPid, 0x0411);
            EXPECT_EQ(producer.identity, (std::pair<uint32_t, uint32_t>{100005, 7}));
            EXPECT_TRUE(bootloader.applicationDeleted);
        }
    }
    EXPECT_FALSE(TestOldProducer().isQuintrelProducer());
}

// The models' own facts: the image's version in the version text, the identity written only
// into the model's own device class.
TEST_F(OldDeviceProducer, ModelsFacts) {
    Qor_Drune1AProducer drune;
    const std::string version = drune.getVersionInformation();
    EXPECT_EQ(version.substr(version.size() - 11), " (Ver 1.21)") << version;
    EXPECT_EQ(version.size(), 19u + 11u);
    Qor_Parvo7AProducer parvo;
    EXPECT_EQ(parvo.getFirmwareDate(), 1390898263u);
    EXPECT_EQ(parvo.getProducedUsbPid(), 0x0411);
    EXPECT_EQ(drune.getProducedUsbPid(), 0x0401);
    TestDevice other("other");
    EXPECT_FALSE(parvo.writeSnAndProductCode(&other, 100001, 1));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    for (int id : {0, 12}) {
        std::unique_ptr<Qor_OrbDeviceProducer> made(
            Qor_OrbDeviceProducer::getProducerForDevice(static_cast<Qor_DeviceTypeId>(id)));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->getClassName(), "Qor_Parvo7AProducer");
    }
    std::unique_ptr<Qor_OrbDeviceProducer> drune1a(
        Qor_OrbDeviceProducer::getProducerForDevice(Qor_DeviceType_Drune1A_BL));
    ASSERT_TRUE(drune1a);
    EXPECT_EQ(drune1a->getClassName(), "Qor_Drune1AProducer");
    EXPECT_TRUE(drune1a->isSerialNumberValid(7100));
    EXPECT_FALSE(drune1a->isSerialNumberValid(7101));
}

}  // namespace
