// The producer's bootloader roads against a recording bootloader device: the server's
// token, the tool's builder, and the finalisation.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "ProductionServerFixture.h"
#include "Runtime/Qor_System.h"
#include "support/ProductionServer/TestBootloaderDevice.h"
#include "support/ProductionServer/TestProducer.h"

using namespace Qor_ToolRunner;

namespace {

constexpr uint32_t kUid[4] = {0x0A0B0C0D, 0x01020304, 0xCAFEBABE, 0x00C0FFEE};
using Step = ProgressRecord::Step;
using Fields = std::vector<std::pair<std::string, std::string>>;

class ProducerFirmware : public ProductionServerTest {
protected:
    void SetUp() override {
        ProductionServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(Qor_OrbDeviceProducer::login(Login, Password));
        producer.addCallBackOnProgress(&progress);
    }
    void TearDown() override {
        producer.removeCallBackOnProgress(&progress);
        ProductionServerTest::TearDown();
    }

    TestProducer producer;
    ProgressRecord progress;
    TestBootloaderDevice bootloader{kUid};
};

// The bootloader receives the token's key block and image once the token passed.
TEST_F(ProducerFirmware, ServerTokenReachesTheBootloader) {
    const Bytes keyBlock = randomBytes(33, 11), image = randomBytes(1000, 12);
    server->setFirmware(keyBlock, image);
    ASSERT_TRUE(producer.writeFirmwareProductionFromQuintrel(&bootloader, 2000001, 5,
                                                             Qor_WString(L"line 2 & co"), false))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(bootloader.keyBlock, keyBlock);
    EXPECT_EQ(bootloader.image, image);
    EXPECT_EQ(bootloader.exits, 1);
    EXPECT_EQ(producer.getSerialNumber(), 2000001u);
    EXPECT_EQ(std::vector<uint32_t>(producer.getNxpUID(), producer.getNxpUID() + 4),
              std::vector<uint32_t>(kUid, kUid + 4));
    EXPECT_EQ(progress.steps,
              (std::vector<Step>{{0, 0, L"Downloading Firmware From Server", false},
                                 {0, 1, L"Writing Firmware", false},
                                 {1, 2, L"Writing Firmware> Production Progress", true},
                                 {2, 2, L"Writing Firmware> Production Progress", true},
                                 {1, 1, L"Production DONE", false}}));
    EXPECT_EQ(ProductionServer::fields(lastRequest("Qor_getProductionFirmware")),
              (Fields{{"action", "Qor_getProductionFirmware"},
                      {"serial", "2000001"},
                      {"productCode", "5"},
                      {"deviceTypeId", "67"},
                      {"UIDSJSON", producer.getHwUidsJson()},
                      {"machineUid", Qor_System::getHashedMachineUid()},
                      {"configurationSectorOnly", "false"},
                      {"comment", "line 2 & co"},
                      {"blVersion", "258"}}));
    EXPECT_EQ(producer.getHwUidsJson(), "{\"NXPUID\":\"0A0B0C0D-01020304-CAFEBABE-00C0FFEE\"}");

    // The restarted console arrives under its production UID.
    EXPECT_EQ(producer.getProducedDevice(50, false), nullptr);
    EXPECT_EQ(progress.steps.back(), (Step{0, 0, L"Waiting for the device to restart", false}));
    ASSERT_NE(bus(Qor_BusType_OrbNet), nullptr);
    std::thread restart([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bus(Qor_BusType_OrbNet)->plugIn(new TestDevice("ORB:GRENDLEW1:2000001", "produced"));
    });
    Qor_Device* produced = producer.getProducedDevice(5000, false);
    restart.join();
    ASSERT_NE(produced, nullptr);
    EXPECT_EQ(produced->getUid(), "ORB:GRENDLEW1:2000001");
}

// A token that does not pass its check writes nothing.
TEST_F(ProducerFirmware, RefusedTokenWritesNothing) {
    server->setFirmware(randomBytes(33, 13), randomBytes(64, 14));
    Qor_String token;
    ASSERT_TRUE(Qor_OrbDeviceProducer::getFirmwareToken(token, 2000001, 5, Qor_DeviceType_GrendleW1,
                                                        bootloader.getHwUidsJson(),
                                                        Qor_WString(L""), 258, false));
    Bytes raw = Qor_String_Base64Url_To(token);
    raw.back() ^= 0x80;
    EXPECT_FALSE(producer.writeFirmwareProduction(&bootloader, Qor_String_Base64UrlOf(raw)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    EXPECT_TRUE(bootloader.image.empty());
    EXPECT_EQ(bootloader.exits, 0);
    Qor_OrbDeviceProducer::logout();
    EXPECT_FALSE(producer.writeFirmwareProduction(&bootloader, token));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_EQ(bootloader.exits, 0);
}

class Builder : public Qor_OrbDeviceProducer::IFirmwareBuilder {
public:
    bool build(std::vector<uint8_t>& image, std::vector<uint8_t>& keyBlock, uint32_t serial,
               uint32_t productionCode, Qor_BootloaderInterface::HwUids uids, uint16_t blVersion,
               bool option) override {
        seen = {serial, productionCode, blVersion, option, uids.size()};
        image = {1, 2, 3};
        keyBlock = Bytes(33, 9);
        return accept;
    }
    struct Seen {
        uint32_t serial, code;
        uint16_t bl;
        bool option;
        size_t uids;
        bool operator==(const Seen&) const = default;
    } seen{};
    bool accept = true;
};

TEST_F(ProducerFirmware, BuilderRoad) {
    Builder builder;
    ASSERT_TRUE(
        producer.writeFirmwareProduction(&bootloader, &builder, 2000002, 0x80000007u, true));
    EXPECT_EQ(builder.seen, (Builder::Seen{2000002, 0x80000007u, 0x0102, true, 1}));
    EXPECT_EQ(bootloader.image, (Bytes{1, 2, 3}));
    EXPECT_EQ(bootloader.exits, 1);
    builder.accept = false;
    EXPECT_FALSE(producer.writeFirmwareProduction(&bootloader, &builder, 2000003, 1u, false));
    EXPECT_EQ(bootloader.exits, 1);
}

// The log send fails for a device without a serial number; finalisation goes on.
TEST_F(ProducerFirmware, FinalizeReportsEveryStep) {
    ASSERT_TRUE(bootloader.open(true));
    producer.finalize(&bootloader);
    EXPECT_EQ(progress.steps,
              (std::vector<Step>{
                  {0, 3, L"Finalizing production of Device", false},
                  {1, 3, L"Finalizing: ERROR during send production log to Quintrel", false},
                  {2, 3, L"Finalizing: Closing Device", false},
                  {3, 3, L"Finalizing: Done", false}}));
    EXPECT_FALSE(bootloader.isOpen());
}

}  // namespace
